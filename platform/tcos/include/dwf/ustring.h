#pragma once

#include <string>

#include "tcos/TcosApi.h"

struct txArray;

// The host's text conversions.
namespace dwf {

using ustring = std::u16string;

// The text of a host character array; a host error when the array is not text.
TCOS_API ustring to_ustring(const txArray* characters);
// UTF-16 text in the process's local code page ("?" for characters it lacks).
TCOS_API std::string ustring_to_local_encoded_string(const ustring& text);
// Local-code-page text as UTF-16.
TCOS_API ustring local_encoded_string_to_ustring(const std::string& text);

}  // namespace dwf
