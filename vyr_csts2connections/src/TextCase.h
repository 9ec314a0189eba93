#pragma once

#include <string>

namespace vyr {
namespace csts2connections {

// ASCII lower-casing, defined for every byte value and independent of the process locale.
inline std::string toLowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

}  // namespace csts2connections
}  // namespace vyr
