/*
 * Moves values between a dialog's controls and its members, in the direction set by
 * m_bSaveAndValidate. Numbers are converted with the charconv functions, so the locale has no say.
 * When reading back, a bad entry shows a message box and then calls Fail, which UpdateData catches
 * as a refused exchange.
 */
#include <charconv>
#include <cmath>
#include <cwctype>

#include "mfc/CDataExchange.h"
#include "mfc/CDialog.h"
#include "mfc/MessageBox.h"

namespace mfc {

namespace {

const int kDoubleDigits = 15;

// The whole text as a number, blanks around it allowed; never the locale's decimal sign.
bool parseDouble(const std::wstring& text, double& value) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && std::iswspace(text[first]))
        ++first;
    while (last > first && std::iswspace(text[last - 1]))
        --last;
    std::string narrow;
    for (std::size_t i = first; i < last; ++i) {
        // Tested before the cast to char, which could turn a wide character into an unrelated
        // digit.
        if (text[i] > 0x7F)
            return false;
        narrow += static_cast<char>(text[i]);
    }
    // from_chars accepts no leading plus sign, so it is taken off here.
    if (!narrow.empty() && narrow.front() == '+')
        narrow.erase(0, 1);
    if (narrow.empty())
        return false;
    const char* end = narrow.data() + narrow.size();
    const auto [stop, error] = std::from_chars(narrow.data(), end, value);
    // Requiring the end refuses "1x"; the finite test refuses "inf" and "nan", which from_chars
    // would accept.
    return error == std::errc() && stop == end && std::isfinite(value);
}

}  // namespace

std::wstring DoubleText(double value) {
    char buffer[64];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, kDoubleDigits);
    if (error != std::errc())
        return L"";
    return std::wstring(buffer, end);
}

void DDX_Text(CDataExchange* exchange, int id, double& value) {
    CDialog& dialog = *exchange->m_pDlgWnd;
    if (!exchange->m_bSaveAndValidate) {
        dialog.SetDlgItemText(id, DoubleText(value));
        return;
    }
    double read = 0;
    if (!parseDouble(dialog.GetDlgItemText(id), read)) {
        AfxMessageBox(L"Please enter a number.", MB_OK);
        exchange->Fail();
    }
    // Reached only after a successful parse, so unreadable text leaves the member as it was.
    value = read;
}

void DDV_MinMaxDouble(CDataExchange* exchange, double value, double minimum, double maximum) {
    // Checks only when reading back. A NaN fails both comparisons and is therefore refused.
    if (!exchange->m_bSaveAndValidate || (value >= minimum && value <= maximum))
        return;
    const std::wstring text =
        L"Please enter a number between " + DoubleText(minimum) + L" and " + DoubleText(maximum) + L".";
    AfxMessageBox(text.c_str(), MB_OK);
    exchange->Fail();
}

void DDX_Radio(CDataExchange* exchange, int firstId, int& value) {
    CDialog& dialog = *exchange->m_pDlgWnd;
    const std::vector<int> group = dialog.RadioGroup(firstId);
    if (exchange->m_bSaveAndValidate) {
        // Stays -1 when no button is checked; otherwise it is the position in the group, not the
        // control id.
        value = -1;
        for (std::size_t i = 0; i < group.size(); ++i)
            if (dialog.IsDlgButtonChecked(group[i]))
                value = static_cast<int>(i);
        return;
    }
    // A value outside the group, such as -1, leaves the checks untouched.
    if (value >= 0 && static_cast<std::size_t>(value) < group.size())
        dialog.CheckRadioButton(group.front(), group.front(), group[static_cast<std::size_t>(value)]);
}

}  // namespace mfc
