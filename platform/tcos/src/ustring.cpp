/*
 * Converts between host text arrays, UTF-16 strings and the local encoding, going through wide
 * strings for the latter.
 */
#include "dwf/ustring.h"

#include "libtx/txArray.h"
#include "platform/CodePage.h"
#include "tcos/COSError.h"

namespace dwf {

ustring to_ustring(const txArray* characters) {
    // Null is tested first because txGetClassID would raise its own, different error.
    if (characters == nullptr || txGetClassID(characters) != txCHAR_CLASS)
        cosRaiseError("Expected a character array");
    return txGetUString(characters);
}

std::string ustring_to_local_encoded_string(const ustring& text) {
    return platform::CodePage::wideToLocal(platform::CodePage::utf16ToWide(text));
}

ustring local_encoded_string_to_ustring(const std::string& text) {
    return platform::CodePage::wideToUtf16(platform::CodePage::localToWide(text));
}

}  // namespace dwf
