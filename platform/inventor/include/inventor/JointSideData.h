#pragma once

#include <optional>

#include "com/ComTypes.h"
#include "inventor/EntityReference.h"
#include "inventor/InventorCodes.h"

namespace inventor {

// One side of a joint definition: its origin (an entity, whose geometry intent gives the origin
// point and geometry), an optional alignment, how the origin is placed and the offsets (centimetres).
struct JointSideData {
    EntityReference origin;
    std::optional<EntityReference> alignment;
    LONG originKind = code::PlainOrigin;
    std::optional<double> offsetX;
    std::optional<EntityReference> offsetXGeometry;
    std::optional<double> offsetY;
    std::optional<EntityReference> offsetYGeometry;
    std::optional<EntityReference> faceOne;  // between-two-faces origins
    std::optional<EntityReference> faceTwo;
};

}  // namespace inventor
