#pragma once

#include <memory>
#include <string>
#include <vector>

namespace inventor {

struct OccurrenceData;

// An entity as an assembly sees it: the occurrences leading to it from the assembly (outermost first;
// empty for an entity of the assembly itself) and its name in the document at the end of that path.
struct EntityReference {
    std::vector<std::shared_ptr<OccurrenceData>> path;
    std::wstring entity;
};

}  // namespace inventor
