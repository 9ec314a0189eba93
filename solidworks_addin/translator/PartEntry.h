#pragma once

#include <string>
#include <vector>

#include "com/ComPtr.h"
#include "solidworks/IModelDoc2.h"

// One part model and configuration met in the instance tree, keyed by its entity uid.
struct PartEntry {
    com::ComPtr<IModelDoc2> document;
    std::vector<std::string> configurations;
    // The configuration whose Part element is being written; it names the geometry file.
    std::string currentConfiguration;
    // The document could be activated, so SolidWorks can save its geometry.
    bool activated = false;
};
