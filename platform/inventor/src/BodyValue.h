#pragma once

#include <memory>

#include "inventor/DocumentData.h"
#include "inventor/OccurrenceData.h"

namespace inventor::objects {

// What a surface body object stands for: the part whose solid it is, seen through an occurrence path.
struct BodyValue {
    std::shared_ptr<DocumentData> part;
    std::vector<std::shared_ptr<OccurrenceData>> path;
};

}  // namespace inventor::objects
