#pragma once

#include <vector>

namespace creo {

// One side of a placement constraint: a geometry item of the model reached from the assembly that
// holds the constraint through `path` (component ids, outermost first; empty: that assembly).
// `itemType` is what the selection's model item says: an item's own type, or 71/72 and 74/75 for
// the start and end of an edge or curve, or 80 for a coordinate system (whose id `itemId` is).
// Item type 0 is no reference at all, as a fixed or default placement has: the toolkit then hands
// out no selection (a null one).
struct ConstraintReference {
    std::vector<int> path;
    int itemType = 0;
    int itemId = 0;
};

}  // namespace creo
