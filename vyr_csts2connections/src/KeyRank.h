#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "vyr_csts2connections/Constraint.h"

namespace vyr {
namespace csts2connections {

// A constraint's key text ("PlnPlnCn": geometry one, geometry two, kind) as a small number that
// sorts as the text does, so groups can file and match constraints without building texts.
using KeyRank = std::uint16_t;

// Seven geometry texts by seven by nine kind texts.
constexpr KeyRank kKeyRankCount = 7 * 7 * 9;

// Short texts in text order; every value outside the named ones reads as the last ("Unk", "Un").
inline constexpr const char* kGeometryKeyTexts[7] = {"Cir", "Cyl", "Lin", "Pln", "Pnt", "Sph", "Unk"};
inline constexpr const char* kKindKeyTexts[9] = {"An", "Cc", "Cn", "Dt", "Pl", "Pp", "Rg", "Tn", "Un"};

namespace detail {

// The place of the `length` characters at `text` in `texts`, or -1.
template <std::size_t N>
constexpr int placeOf(const char* const (&texts)[N], const char* text, std::size_t length) {
    for (std::size_t i = 0; i < N; ++i) {
        bool same = true;
        for (std::size_t c = 0; c < length; ++c) {
            same = same && texts[i][c] == text[c];
        }
        if (same && texts[i][length] == '\0') {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace detail

// The rank of a key text written in the code ("PlnPlnCn"_key), worked out by the compiler; the
// rules name their kinds so. kKeyRankCount when the text is not one.
constexpr KeyRank operator""_key(const char* text, std::size_t length) {
    if (length != 8) {
        return kKeyRankCount;
    }
    const int one = detail::placeOf(kGeometryKeyTexts, text, 3);
    const int two = detail::placeOf(kGeometryKeyTexts, text + 3, 3);
    const int kind = detail::placeOf(kKindKeyTexts, text + 6, 2);
    if (one < 0 || two < 0 || kind < 0) {
        return kKeyRankCount;
    }
    return static_cast<KeyRank>((one * 7 + two) * 9 + kind);
}

KeyRank keyRankOf(const Constraint& constraint);
// The rank of a key text, or kKeyRankCount when the text is not one.
KeyRank keyRankOf(std::string_view text);
// The key text of a rank below kKeyRankCount; the view stays valid for the life of the library.
std::string_view keyTextOf(KeyRank rank);

}  // namespace csts2connections
}  // namespace vyr
