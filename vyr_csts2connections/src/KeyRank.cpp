#include "KeyRank.h"

#include <array>

namespace vyr {
namespace csts2connections {

namespace {

// The place of each type's text among the key texts, by type value; any other value is "Unk".
constexpr KeyRank kGeometryRanks[] = {/*Point*/ 4,  /*Line*/ 2,   /*Plane*/ 3,  /*Cylinder*/ 1,
                                      /*Circle*/ 0, /*Sphere*/ 5, /*Unknown*/ 6};
// Coincident, Distance, Concentric, Perpendicular, Parallel, Angle, Tangent, Rigid, Unknown.
constexpr KeyRank kKindRanks[] = {2, 3, 1, 5, 4, 0, 7, 6, 8};

template <std::size_t N>
KeyRank rankIn(const KeyRank (&ranks)[N], std::int32_t value) {
    return value >= 0 && static_cast<std::size_t>(value) < N ? ranks[value] : ranks[N - 1];
}

using KeyText = std::array<char, 8>;

const std::array<KeyText, kKeyRankCount>& keyTexts() {
    static const std::array<KeyText, kKeyRankCount> texts = [] {
        std::array<KeyText, kKeyRankCount> made{};
        for (KeyRank rank = 0; rank < kKeyRankCount; ++rank) {
            const char* one = kGeometryKeyTexts[rank / 63];
            const char* two = kGeometryKeyTexts[rank / 9 % 7];
            const char* kind = kKindKeyTexts[rank % 9];
            made[rank] = {one[0], one[1], one[2], two[0], two[1], two[2], kind[0], kind[1]};
        }
        return made;
    }();
    return texts;
}

}  // namespace

KeyRank keyRankOf(const Constraint& constraint) {
    return static_cast<KeyRank>((rankIn(kGeometryRanks, constraint.getGeometryOne().getType()) * 7 +
                                 rankIn(kGeometryRanks, constraint.getGeometryTwo().getType())) *
                                    9 +
                                rankIn(kKindRanks, constraint.getType()));
}

KeyRank keyRankOf(std::string_view text) {
    const auto& texts = keyTexts();
    for (KeyRank rank = 0; rank < kKeyRankCount; ++rank) {
        if (std::string_view(texts[rank].data(), texts[rank].size()) == text) {
            return rank;
        }
    }
    return kKeyRankCount;
}

std::string_view keyTextOf(KeyRank rank) {
    const KeyText& text = keyTexts()[rank];
    return std::string_view(text.data(), text.size());
}

}  // namespace csts2connections
}  // namespace vyr
