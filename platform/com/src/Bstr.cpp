/*
 * Allocates and frees BSTR texts and counts the live ones. Each text is one malloc block holding a
 * byte count, the characters and a closing NUL, while callers hold a pointer to the first
 * character. A text must therefore go back through SysFreeString, which steps back to the start of
 * the block, and not to free directly.
 */
#include "com/Bstr.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "com/ComFaults.h"

namespace {

std::atomic<std::size_t> liveTexts{0};

// The byte length sits in the four bytes before the first character.
std::uint32_t* prefixOf(BSTR text) {
    return reinterpret_cast<std::uint32_t*>(text) - 1;
}

}  // namespace

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
    HRESULT ignored;
    if (com::ComFaults::take("SysAllocString", ignored))
        return nullptr;
    const std::size_t bytes = static_cast<std::size_t>(length) * sizeof(OLECHAR);
    // The byte count must fit the 32-bit prefix, and the margin keeps the block size below from
    // wrapping where size_t has 32 bits.
    if (bytes > 0xFFFFFFF0u)
        return nullptr;
    static_assert(sizeof(std::uint32_t) % alignof(OLECHAR) == 0, "prefix keeps the text aligned");
    void* block = std::malloc(sizeof(std::uint32_t) + bytes + sizeof(OLECHAR));
    if (block == nullptr)
        return nullptr;
    auto* prefix = static_cast<std::uint32_t*>(block);
    *prefix = static_cast<std::uint32_t>(bytes);
    BSTR result = reinterpret_cast<BSTR>(prefix + 1);
    if (text != nullptr)
        std::memcpy(result, text, bytes);
    else
        std::memset(result, 0, bytes);
    // The NUL is not part of the stored byte count, so SysStringLen gives length even for a text
    // with NULs inside.
    result[length] = L'\0';
    ++liveTexts;
    return result;
}

BSTR SysAllocString(const OLECHAR* text) {
    if (text == nullptr)
        return nullptr;
    return SysAllocStringLen(text, static_cast<UINT>(std::wcslen(text)));
}

void SysFreeString(BSTR text) {
    if (text == nullptr)
        return;
    --liveTexts;
    std::free(prefixOf(text));
}

INT SysReAllocString(BSTR* text, const OLECHAR* source) {
    if (text == nullptr)
        return FALSE;
    // The copy is made before the old text is freed, since source may point into that text; a
    // failed copy leaves the old text in place.
    BSTR copy = SysAllocString(source != nullptr ? source : L"");
    if (copy == nullptr)
        return FALSE;
    SysFreeString(*text);
    *text = copy;
    return TRUE;
}

UINT SysStringLen(BSTR text) {
    return text == nullptr ? 0 : *prefixOf(text) / sizeof(OLECHAR);
}

UINT SysStringByteLen(BSTR text) {
    return text == nullptr ? 0 : *prefixOf(text);
}

namespace com {

std::size_t liveBstrCount() {
    return liveTexts.load();
}

}  // namespace com
