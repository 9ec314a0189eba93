/*
 * Carries doubles between a settings page text box and its caller, leaving the text rules to
 * ParseNumberBoxText and FormatNumberBoxValue.
 */
#include "NumberBox.h"

#include "NumberBoxText.h"
#include "com/ComBstr.h"
#include "win32/AnsiText.h"

namespace sldwks2mb {

HRESULT NumberBox::GetValue(double& value) const {
    if (!box_)
        return E_FAIL;
    com::ComBstr text;
    HRESULT hr = box_->get_Text(text.put());
    if (FAILED(hr))
        return E_FAIL;
    std::optional<double> read = ParseNumberBoxText(win32::AnsiText::fromBstr(text.get()));
    if (!read)
        return E_FAIL;
    // Written only after the checks above passed, so a failed read leaves the caller's number as
    // it was.
    value = *read;
    return S_OK;
}

HRESULT NumberBox::SetValue(double value) const {
    if (!box_)
        return E_FAIL;
    // Written as a negation so that NaN, which fails both comparisons, is refused too. With the
    // default bounds, zero and negative values are refused as well.
    if (!(value > lowerBound && value < upperBound))
        return E_INVALIDARG;
    com::ComBstr text(win32::AnsiText::toWide(FormatNumberBoxValue(displayFormat, value) + unitText));
    return box_->put_Text(text.get());
}

}  // namespace sldwks2mb
