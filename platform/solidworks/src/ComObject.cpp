/*
 * Keeps one object counter for the process, built on first use, and narrows wide text to the local
 * code page.
 */
#include "solidworks/ComObject.h"

#include "Internal.h"
#include "platform/CodePage.h"

namespace sw {

com::ObjectCount& objectCount() {
    static com::ObjectCount count;
    return count;
}

namespace detail {

std::string narrow(const std::wstring& text) {
    return platform::CodePage::wideToLocal(text);
}

}  // namespace detail

}  // namespace sw
