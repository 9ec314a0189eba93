#pragma once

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

KeyRank keyRankOf(const Constraint& constraint);
// The rank of a key text, or kKeyRankCount when the text is not one.
KeyRank keyRankOf(std::string_view text);
// The key text of a rank below kKeyRankCount; the view stays valid for the life of the library.
std::string_view keyTextOf(KeyRank rank);

}  // namespace csts2connections
}  // namespace vyr
