#include "vyr_csts2connections/Constraints2Connections.h"

#include "KeyRank.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <functional>
#include <string_view>
#include <tuple>

namespace vyr {
namespace csts2connections {

namespace {

struct ParallelRule {
    KeyRank reference;
    KeyRank other;
    // A line against a cylinder axis or a line coincidence is redundant only when coaxial with it:
    // an offset pin or an offset line distance locks the rotation.
    bool coaxialOnly;
};

using Filed = FiledConstraint;

constexpr ParallelRule kParallelRules[] = {
    {"PlnPlnCn"_key, "PlnPlnDt"_key, false}, {"PlnPlnCn"_key, "PlnPlnPl"_key, false},
    {"PlnPlnCn"_key, "PlnPlnPp"_key, false}, {"PlnPlnCn"_key, "PlnPlnAn"_key, false},
    {"PlnPlnCn"_key, "LinLinPl"_key, false}, {"PlnPlnDt"_key, "PlnPlnPl"_key, false},
    {"PlnPlnDt"_key, "PlnPlnPp"_key, false}, {"PlnPlnDt"_key, "PlnPlnAn"_key, false},
    {"PlnPlnDt"_key, "LinLinPl"_key, false}, {"CylCylCc"_key, "LinLinCn"_key, true},
    {"CylCylCc"_key, "LinLinDt"_key, true},  {"CylCylCc"_key, "LinLinPl"_key, false},
    {"CylCylCc"_key, "PlnPlnPl"_key, false}, {"CylCylCc"_key, "PlnPlnPp"_key, false},
    {"LinLinCn"_key, "LinLinPl"_key, false}, {"LinLinCn"_key, "LinLinDt"_key, true},
    {"LinLinDt"_key, "LinLinPl"_key, false}, {"LinLinCn"_key, "PlnPlnPl"_key, false},
    {"LinLinCn"_key, "PlnPlnPp"_key, false},
};

constexpr bool allRulesNameKeyTexts() {
    for (const ParallelRule& rule : kParallelRules) {
        if (rule.reference >= kKeyRankCount || rule.other >= kKeyRankCount) {
            return false;
        }
    }
    return true;
}
static_assert(allRulesNameKeyTexts(), "a redundancy rule names a text that is no key text");

// Bit i stands for kParallelRules[i].
using RuleMask = std::uint32_t;
static_assert(std::size(kParallelRules) <= 32, "a rule mask holds one bit per rule");

// For each rank, the rules that name it as reference and those that name it as the other kind: a
// group's applicable rules are those found on both sides among its members' ranks.
struct RulesByRank {
    RuleMask asReference[kKeyRankCount];
    RuleMask asOther[kKeyRankCount];
};

constexpr RulesByRank makeRulesByRank() {
    RulesByRank table{};
    for (std::size_t i = 0; i < std::size(kParallelRules); ++i) {
        table.asReference[kParallelRules[i].reference] |= RuleMask{1} << i;
        table.asOther[kParallelRules[i].other] |= RuleMask{1} << i;
    }
    return table;
}

constexpr RulesByRank kRulesByRank = makeRulesByRank();

// The decimal texts of two numbers side by side, with no separator: the text a group is ordered by.
class DecimalPair {
  public:
    DecimalPair(std::uint32_t low, std::uint32_t high) {
        char* end = std::to_chars(text_, text_ + 10, low).ptr;
        length_ = static_cast<std::uint8_t>(std::to_chars(end, end + 10, high).ptr - text_);
    }
    std::string_view view() const { return std::string_view(text_, length_); }
    // The first eight characters, the first the most significant and missing ones zero: numbers
    // that order as the texts' beginnings do.
    std::uint64_t prefix() const {
        std::uint64_t packed = 0;
        for (std::size_t i = 0; i < 8; ++i) {
            packed = (packed << 8) | (i < length_ ? static_cast<unsigned char>(text_[i]) : 0u);
        }
        return packed;
    }

  private:
    char text_[20];
    std::uint8_t length_;
};

// Stable. Groups hold a handful of constraints, which an insertion sort orders without the
// buffer a merge sort asks for; long ones take the merge sort.
void sortByRank(std::vector<Filed>& filed) {
    auto byRank = [](const Filed& a, const Filed& b) { return a.rank < b.rank; };
    if (filed.size() > 16) {
        std::stable_sort(filed.begin(), filed.end(), byRank);
        return;
    }
    for (std::size_t i = 1; i < filed.size(); ++i) {
        const Filed moving = filed[i];
        std::size_t at = i;
        for (; at > 0 && byRank(moving, filed[at - 1]); --at) {
            filed[at] = filed[at - 1];
        }
        filed[at] = moving;
    }
}

// Without initialisers, so that a table of rules costs nothing until its entries are filled in.
struct FiledRange {
    Filed* first;
    Filed* second;
};

// The constraints of one rank in the sorted list: found by a walk in short lists, by halving in
// long ones.
FiledRange rankRange(std::vector<Filed>& filed, KeyRank rank) {
    Filed* const begin = filed.data();
    Filed* const end = begin + filed.size();
    if (filed.size() > 16) {
        const auto range = std::equal_range(begin, end, Filed{rank, nullptr, false},
                                            [](const Filed& a, const Filed& b) { return a.rank < b.rank; });
        return FiledRange{range.first, range.second};
    }
    Filed* first = begin;
    while (first != end && first->rank < rank) {
        ++first;
    }
    Filed* last = first;
    while (last != end && last->rank == rank) {
        ++last;
    }
    return FiledRange{first, last};
}

// A rule whose two kinds are both in the group, with the group's constraints of each kind.
struct ApplicableRule {
    FiledRange references;
    FiledRange others;
    bool coaxialOnly;
};

bool removeIfParallel(const ApplicableRule& rule) {
    const FiledRange& references = rule.references;
    const FiledRange& others = rule.others;
    auto redundantOn = [&](const ConstraintGeometry& ref, const Constraint& candidate) {
        const ConstraintGeometry& geometry = candidate.getGeometryOnInstance(ref.getInstUidPath());
        if (!Constraint::isParallel(geometry.getAxis(), ref.getAxis())) {
            return false;
        }
        return !rule.coaxialOnly ||
               Constraint::isPointOnLine(ref.getPosition(), ref.getAxis(), geometry.getPosition());
    };
    bool removed = false;
    for (auto reference = references.first; reference != references.second; ++reference) {
        if (!reference->live) {
            continue;
        }
        const Constraint& ref = *reference->constraint;
        for (auto other = others.first; other != others.second; ++other) {
            if (other->live && (redundantOn(ref.getGeometryOne(), *other->constraint) ||
                                redundantOn(ref.getGeometryTwo(), *other->constraint))) {
                other->live = false;
                removed = true;
            }
        }
    }
    return removed;
}

}  // namespace

Constraints2Connections::Constraints2Connections() = default;
Constraints2Connections::Constraints2Connections(const Constraints2Connections&) = default;
Constraints2Connections::Constraints2Connections(Constraints2Connections&&) noexcept = default;
Constraints2Connections& Constraints2Connections::operator=(const Constraints2Connections&) = default;
Constraints2Connections& Constraints2Connections::operator=(Constraints2Connections&&) noexcept = default;
Constraints2Connections::~Constraints2Connections() = default;

const std::string& Constraints2Connections::pathLow(const Group& group) const {
    const Constraint& first = stored[group.first];
    return (group.oneIsLow ? first.getGeometryOne() : first.getGeometryTwo()).getInstUidPath();
}

const std::string& Constraints2Connections::pathHigh(const Group& group) const {
    const Constraint& first = stored[group.first];
    return (group.oneIsLow ? first.getGeometryTwo() : first.getGeometryOne()).getInstUidPath();
}

void Constraints2Connections::add(const Constraint& constraint) {
    file(stored.add(constraint));
}

void Constraints2Connections::add(Constraint&& constraint) {
    file(stored.add(std::move(constraint)));
}

void Constraints2Connections::file(std::size_t index) {
    Constraint& constraint = stored[index];
    ConstraintGeometry& one = constraint.geometryOne;
    ConstraintGeometry& two = constraint.geometryTwo;
    // The geometries' keys hash their paths already; in either order they name the same group.
    const ConstraintKey key = constraint.getKey();
    const std::uint32_t low = key.one < key.two ? key.one : key.two;
    const std::uint32_t high = key.one < key.two ? key.two : key.one;
    const std::uint64_t hash = (static_cast<std::uint64_t>(high) << 32) | low;
    bool swapped = false;
    const std::size_t found = groupIndex.find(hash, [&](std::size_t at) {
        const Constraint& first = stored[groups[at].first];
        if (one.isOnInstanceOf(first.geometryOne) && two.isOnInstanceOf(first.geometryTwo)) {
            swapped = false;
            return true;
        }
        swapped = one.isOnInstanceOf(first.geometryTwo) && two.isOnInstanceOf(first.geometryOne);
        return swapped;
    });
    if (found == GroupIndex::kNone) {
        groups.push_back(Group{low, high, one.getInstUidPath() < two.getInstUidPath(), index, index});
        try {
            groupIndex.insert(hash, groups.size() - 1);
        } catch (...) {
            groups.pop_back();
            throw;
        }
        return;
    }
    Group& group = groups[found];
    const Constraint& first = stored[group.first];
    one.shareSamePathInstance(swapped ? first.geometryTwo : first.geometryOne);
    two.shareSamePathInstance(swapped ? first.geometryOne : first.geometryTwo);
    stored.setNext(group.last, index);
    group.last = index;
}

void Constraints2Connections::computeConnections() {
    // A group's place in the order: the decimal texts of its keys, the first eight characters also
    // packed into a number so that most comparisons compare one number.
    struct Place {
        DecimalPair text;
        std::uint64_t prefix;
        const Group* group;
        std::size_t made;  // the connection's place among those made, in filing order
    };
    // Made in the order the groups were filed, which walks the stored constraints front to back,
    // then moved into group order where they stand.
    std::vector<Place> ordered;
    ordered.reserve(groups.size());
    for (const Group& group : groups) {
        const DecimalPair text(group.keyLow, group.keyHigh);
        ordered.push_back(Place{text, text.prefix(), &group, ordered.size()});
    }
    const std::size_t base = connections.size();
    connections.reserve(base + groups.size());
    try {
        Members scratch;
        for (const Group& group : groups) {
            connections.push_back(computeConnection(group, scratch));
        }
    } catch (...) {
        connections.erase(connections.begin() + static_cast<std::ptrdiff_t>(base), connections.end());
        throw;
    }
    std::sort(ordered.begin(), ordered.end(), [this](const Place& a, const Place& b) {
        if (a.prefix != b.prefix) {
            return a.prefix < b.prefix;
        }
        const int byText = a.text.view().compare(b.text.view());
        if (byText != 0) {
            return byText < 0;
        }
        return std::tie(pathLow(*a.group), pathHigh(*a.group)) <
               std::tie(pathLow(*b.group), pathHigh(*b.group));
    });
    // Place k takes the connection made at ordered[k].made: followed round each cycle of the
    // permutation, one connection held aside per cycle.
    std::vector<bool> placed(ordered.size(), false);
    for (std::size_t start = 0; start < ordered.size(); ++start) {
        if (placed[start]) {
            continue;
        }
        Connection held = std::move(connections[base + start]);
        std::size_t at = start;
        for (;;) {
            placed[at] = true;
            const std::size_t from = ordered[at].made;
            if (from == start) {
                connections[base + at] = std::move(held);
                break;
            }
            connections[base + at] = std::move(connections[base + from]);
            at = from;
        }
    }
}

Connection Constraints2Connections::computeConnection(const Group& group, Members& members) const {
    members.clear();
    for (std::size_t index = group.first; index != kNoMember; index = stored.next(index)) {
        const Constraint& constraint = stored[index];
        members.push_back(Filed{keyRankOf(constraint), &constraint, true});
    }
    // The constraints the rules read become the connection's own: made once, then moved in. When
    // some were left out the connection notes where the whole group is kept, for its report.
    Constraints used;
    const bool reduced = removeRedundant(members);
    if (reduced) {
        used.reserve(static_cast<std::size_t>(
            std::count_if(members.begin(), members.end(), [](const Filed& member) { return member.live; })));
        for (const Filed& member : members) {
            if (member.live) {
                used.push_back(*member.constraint);
            }
        }
    } else {
        used.reserve(members.size());
        for (std::size_t index = group.first; index != kNoMember; index = stored.next(index)) {
            used.push_back(stored[index]);
        }
    }
    if (used.size() == 1) {
        used.front().revertGeometryTypeIfNeeded();
    }
    Connection connection = [&] {
        switch (used.size()) {
            case 1:
                return processSingle(used);
            case 2:
                return processTwo(used);
            case 3:
                return processThree(used);
            default:
                return processGeneral(used);
        }
    }();
    connection.setConstraints(std::move(used), reduced ? group.first : Connection::kAllUsed);
    return connection;
}

bool Constraints2Connections::removeRedundant(Members& filed) const {
    sortByRank(filed);
    RuleMask references = 0;
    RuleMask others = 0;
    bool changed = false;
    // A duplicate is equivalent to an earlier live constraint of its rank.
    auto rankStart = filed.begin();
    for (auto at = filed.begin(); at != filed.end(); ++at) {
        references |= kRulesByRank.asReference[at->rank];
        others |= kRulesByRank.asOther[at->rank];
        if (at->rank != rankStart->rank) {
            rankStart = at;
        }
        for (auto kept = rankStart; kept != at; ++kept) {
            if (kept->live && kept->constraint->isEquivalent(*at->constraint)) {
                at->live = false;
                changed = true;
                break;
            }
        }
    }
    std::array<ApplicableRule, std::size(kParallelRules)> applicable;
    std::size_t applicableCount = 0;
    // In the rules' order, lowest bit first.
    for (RuleMask left = references & others; left != 0; left &= left - 1) {
        const ParallelRule& rule = kParallelRules[__builtin_ctz(left)];
        applicable[applicableCount++] =
            ApplicableRule{rankRange(filed, rule.reference), rankRange(filed, rule.other), rule.coaxialOnly};
    }
    // Every rule gets its turn, and the list is run again until a whole pass removes nothing, so
    // a constraint made redundant by two references is dropped whichever rule sees it first.
    bool removedInPass = applicableCount > 0;
    while (removedInPass) {
        removedInPass = false;
        for (std::size_t i = 0; i < applicableCount; ++i) {
            if (removeIfParallel(applicable[i])) {
                removedInPass = true;
                changed = true;
            }
        }
    }
    return changed;
}

}  // namespace csts2connections
}  // namespace vyr
