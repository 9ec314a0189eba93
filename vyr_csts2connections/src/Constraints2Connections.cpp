#include "vyr_csts2connections/Constraints2Connections.h"

#include "KeyTextTable.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <tuple>

namespace vyr {
namespace csts2connections {

namespace {

struct ParallelRule {
    std::string_view reference;
    std::string_view other;
    // A line against a cylinder axis or a line coincidence is redundant only when coaxial with it:
    // an offset pin or an offset line distance locks the rotation.
    bool coaxialOnly;
};

const ParallelRule kParallelRules[] = {
    {"PlnPlnCn", "PlnPlnDt", false}, {"PlnPlnCn", "PlnPlnPl", false}, {"PlnPlnCn", "PlnPlnPp", false},
    {"PlnPlnCn", "PlnPlnAn", false}, {"PlnPlnCn", "LinLinPl", false}, {"PlnPlnDt", "PlnPlnPl", false},
    {"PlnPlnDt", "PlnPlnPp", false}, {"PlnPlnDt", "PlnPlnAn", false}, {"PlnPlnDt", "LinLinPl", false},
    {"CylCylCc", "LinLinCn", true},  {"CylCylCc", "LinLinDt", true},  {"CylCylCc", "LinLinPl", false},
    {"CylCylCc", "PlnPlnPl", false}, {"CylCylCc", "PlnPlnPp", false}, {"LinLinCn", "LinLinPl", false},
    {"LinLinCn", "LinLinDt", true},  {"LinLinDt", "LinLinPl", false}, {"LinLinCn", "PlnPlnPl", false},
    {"LinLinCn", "PlnPlnPp", false},
};

}  // namespace

bool Constraints2Connections::GroupOrder::operator<(const GroupOrder& other) const {
    return std::tie(keyText, pathLow, pathHigh) < std::tie(other.keyText, other.pathLow, other.pathHigh);
}

Constraints2Connections::Constraints2Connections() = default;
Constraints2Connections::Constraints2Connections(const Constraints2Connections&) = default;
Constraints2Connections::Constraints2Connections(Constraints2Connections&&) noexcept = default;
Constraints2Connections& Constraints2Connections::operator=(const Constraints2Connections&) = default;
Constraints2Connections& Constraints2Connections::operator=(Constraints2Connections&&) noexcept = default;
Constraints2Connections::~Constraints2Connections() = default;

Constraints2Connections::Group& Constraints2Connections::groupFor(const Constraint& constraint) {
    const std::string& pathOne = constraint.getGeometryOne().getInstUidPath();
    const std::string& pathTwo = constraint.getGeometryTwo().getInstUidPath();
    const bool oneFirst = pathOne < pathTwo;
    const std::string& pathLow = oneFirst ? pathOne : pathTwo;
    const std::string& pathHigh = oneFirst ? pathTwo : pathOne;
    const std::size_t lowHash = std::hash<std::string>()(pathLow);
    const std::size_t hash = lowHash ^ (std::hash<std::string>()(pathHigh) + 0x9e3779b97f4a7c15ull +
                                        (lowHash << 6) + (lowHash >> 2));
    const auto candidates = groupIndex.equal_range(hash);
    for (auto at = candidates.first; at != candidates.second; ++at) {
        Group& group = groups[at->second];
        if (group.order.pathLow == pathLow && group.order.pathHigh == pathHigh)
            return group;
    }
    const ConstraintKey key = constraint.getKey();
    const std::uint32_t low = key.one < key.two ? key.one : key.two;
    const std::uint32_t high = key.one < key.two ? key.two : key.one;
    groups.push_back(
        Group{GroupOrder{std::to_string(low) + std::to_string(high), pathLow, pathHigh}, key, {}});
    groupIndex.emplace(hash, groups.size() - 1);
    return groups.back();
}

void Constraints2Connections::add(const Constraint& constraint) {
    groupFor(constraint).constraints.push_back(constraint);
}

void Constraints2Connections::add(Constraint&& constraint) {
    groupFor(constraint).constraints.push_back(std::move(constraint));
}

void Constraints2Connections::computeConnections() {
    std::vector<const Group*> ordered;
    ordered.reserve(groups.size());
    for (const Group& group : groups) {
        ordered.push_back(&group);
    }
    std::sort(ordered.begin(), ordered.end(),
              [](const Group* a, const Group* b) { return a->order < b->order; });
    connections.reserve(connections.size() + ordered.size());
    for (const Group* group : ordered) {
        connections.push_back(computeConnection(group->constraints));
    }
}

Connection Constraints2Connections::computeConnection(const Constraints& group) const {
    // The constraints the rules read become the connection's own: made once, then moved in.
    Constraints reduced;
    Constraints used = removeRedundant(group, reduced) ? std::move(reduced) : group;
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
    connection.setConstraints(std::move(used), group);
    return connection;
}

bool Constraints2Connections::removeRedundant(const Constraints& group, Constraints& reduced) const {
    KeyTextTable byKeyText;
    bool changed = false;
    for (const Constraint& constraint : group) {
        std::vector<const Constraint*>& entry = byKeyText.entry(constraint.getConstraintType());
        bool duplicate = false;
        for (const Constraint* kept : entry) {
            if (kept->isEquivalent(constraint)) {
                duplicate = true;
                break;
            }
        }
        if (duplicate) {
            changed = true;
        } else {
            entry.push_back(&constraint);
        }
    }
    // Every rule gets its turn, and the list is run again until a whole pass removes nothing, so
    // a constraint made redundant by two references is dropped whichever rule sees it first.
    bool removedInPass = true;
    while (removedInPass) {
        removedInPass = false;
        for (const ParallelRule& rule : kParallelRules) {
            if (removeIfParallel(byKeyText, rule.reference, rule.other, rule.coaxialOnly)) {
                removedInPass = true;
                changed = true;
            }
        }
    }
    if (!changed) {
        return false;
    }
    reduced.reserve(group.size());
    for (const auto& entry : byKeyText.entries()) {
        for (const Constraint* constraint : entry.second) {
            reduced.push_back(*constraint);
        }
    }
    return true;
}

bool Constraints2Connections::removeIfParallel(KeyTextTable& map, std::string_view reference,
                                               std::string_view other, bool coaxialOnly) const {
    const std::vector<const Constraint*>* referenceEntry = map.find(reference);
    if (referenceEntry == nullptr || map.find(other) == nullptr) {
        return false;
    }
    bool removed = false;
    for (const Constraint* constraint : *referenceEntry) {
        if (removeIfParallel(map, other, *constraint, coaxialOnly)) {
            removed = true;
        }
    }
    return removed;
}

bool Constraints2Connections::removeIfParallel(KeyTextTable& map, std::string_view other,
                                               const Constraint& reference, bool coaxialOnly) const {
    std::vector<const Constraint*>* entry = map.find(other);
    if (entry == nullptr || entry->empty()) {
        return false;
    }
    // The other constraint is redundant when its geometry on either instance is parallel (or
    // coaxial) to the reference's geometry there; either side alone can make it so.
    auto redundantOn = [&](const ConstraintGeometry& ref, const Constraint& candidate) {
        const ConstraintGeometry& geometry = candidate.getGeometryOnInstance(ref.getInstUidPath());
        if (!Constraint::isParallel(geometry.getAxis(), ref.getAxis())) {
            return false;
        }
        return !coaxialOnly ||
               Constraint::isPointOnLine(ref.getPosition(), ref.getAxis(), geometry.getPosition());
    };
    std::vector<const Constraint*>& candidates = *entry;
    const std::size_t before = candidates.size();
    std::vector<const Constraint*> kept;
    kept.reserve(before);
    for (const Constraint* candidate : candidates) {
        if (!redundantOn(reference.getGeometryOne(), *candidate) &&
            !redundantOn(reference.getGeometryTwo(), *candidate)) {
            kept.push_back(candidate);
        }
    }
    const bool removed = kept.size() != before;
    // An emptied entry stays (as absent): the caller holds the reference entry by address.
    candidates = std::move(kept);
    return removed;
}

}  // namespace csts2connections
}  // namespace vyr
