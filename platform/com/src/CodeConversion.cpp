/*
 * Converts text between wide characters and the local code page or UTF-8 by way of
 * platform::CodePage. Both functions convert the whole text first and then look at the buffer: an
 * output length of 0 asks for the needed size, a buffer that is too small gives 0 with nothing
 * written, and otherwise the result is copied.
 */
#include "com/CodeConversion.h"

#include <cstring>
#include <cwchar>
#include <string>

#include "com/ComFaults.h"
#include "platform/CodePage.h"

namespace {

bool isLocal(UINT codePage) {
    return codePage == CP_ACP || codePage == CP_OEMCP || codePage == CP_THREAD_ACP;
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD, const char* text, int length, wchar_t* output,
                        int outputLength) {
    // A planned fault shows only as the return value 0, so its HRESULT is dropped.
    HRESULT ignored;
    if (com::ComFaults::take("MultiByteToWideChar", ignored))
        return 0;
    if (text == nullptr || length < -1 || outputLength < 0 || (!isLocal(codePage) && codePage != CP_UTF8))
        return 0;
    // With length -1 the text is read up to its NUL, and the NUL is converted and counted too:
    // "abc" needs 4. With length 3 it needs 3, and the output gets no NUL.
    const bool withNul = length == -1;
    std::string source = withNul ? std::string(text) : std::string(text, static_cast<std::size_t>(length));
    std::wstring wide =
        isLocal(codePage) ? platform::CodePage::localToWide(source) : platform::CodePage::utf8ToWide(source);
    if (withNul)
        wide.push_back(L'\0');
    const int needed = static_cast<int>(wide.size());
    if (outputLength == 0)
        return needed;
    if (output == nullptr || outputLength < needed)
        return 0;
    std::wmemcpy(output, wide.data(), wide.size());
    return needed;
}

int WideCharToMultiByte(UINT codePage, DWORD, const wchar_t* text, int length, char* output, int outputLength,
                        const char*, BOOL* usedDefaultChar) {
    // Lengths below -1 must be turned away before the cast to size_t, which would make them huge
    // counts.
    if (text == nullptr || length < -1 || outputLength < 0 || (!isLocal(codePage) && codePage != CP_UTF8))
        return 0;
    const bool withNul = length == -1;
    std::wstring source = withNul ? std::wstring(text) : std::wstring(text, static_cast<std::size_t>(length));
    std::string narrow =
        isLocal(codePage) ? platform::CodePage::wideToLocal(source) : platform::CodePage::wideToUtf8(source);
    if (usedDefaultChar != nullptr)
        *usedDefaultChar = FALSE;
    if (withNul)
        narrow.push_back('\0');
    const int needed = static_cast<int>(narrow.size());
    if (outputLength == 0)
        return needed;
    if (output == nullptr || outputLength < needed)
        return 0;
    std::memcpy(output, narrow.data(), narrow.size());
    return needed;
}
