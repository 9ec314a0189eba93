/*
 * Loads, searches and cuts wide text the CString way, with int positions and -1 for not found.
 * Positions outside the text are clamped to its ends instead of throwing, and strings load from
 * the active module's resources unless a handle is given.
 */
#include "mfc/CString.h"

#include <algorithm>

#include "mfc/ModuleState.h"
#include "win32/ResourceModule.h"

namespace mfc {
namespace {

int clampedIndex(int index, std::size_t size) {
    return std::clamp(index, 0, static_cast<int>(size));
}

}  // namespace

bool CString::LoadString(UINT id) {
    return LoadString(AfxGetResourceHandle(), id);
}

bool CString::LoadString(HINSTANCE resources, UINT id) {
    const win32::ResourceModule* module = win32::ResourceModule::fromHandle(resources);
    const std::optional<std::wstring> text = module != nullptr ? module->string(id) : std::nullopt;
    // A missing module or string empties the text as well as returning false.
    text_ = text.value_or(std::wstring());
    return text.has_value();
}

int CString::Replace(const wchar_t* oldText, const wchar_t* newText) {
    const std::wstring from = oldText != nullptr ? oldText : L"";
    const std::wstring to = newText != nullptr ? newText : L"";
    if (from.empty())
        return 0;
    int count = 0;
    // The search resumes behind the inserted text, so replacing "a" with "aa" ends after each
    // original "a".
    for (std::size_t at = text_.find(from); at != std::wstring::npos; at = text_.find(from, at + to.size())) {
        text_.replace(at, from.size(), to);
        ++count;
    }
    return count;
}

int CString::Find(const wchar_t* part, int start) const {
    const std::size_t at =
        text_.find(part != nullptr ? part : L"", static_cast<std::size_t>(clampedIndex(start, text_.size())));
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(wchar_t character) const {
    const std::size_t at = text_.rfind(character);
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

CString CString::Left(int count) const {
    return CString(text_.substr(0, static_cast<std::size_t>(clampedIndex(count, text_.size()))));
}

CString CString::Mid(int first) const {
    return CString(text_.substr(static_cast<std::size_t>(clampedIndex(first, text_.size()))));
}

CString CString::Mid(int first, int count) const {
    const std::size_t start = static_cast<std::size_t>(clampedIndex(first, text_.size()));
    // A negative count becomes zero; cast unchanged, it would be huge and take the whole rest.
    return CString(text_.substr(start, static_cast<std::size_t>(std::max(count, 0))));
}

}  // namespace mfc
