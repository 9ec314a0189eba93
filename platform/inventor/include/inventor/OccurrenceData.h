#pragma once

#include <memory>
#include <optional>
#include <string>

#include "inventor/InventorCodes.h"
#include "inventor/Matrix4.h"
#include "inventor/StyleData.h"

namespace inventor {

struct DocumentData;

// One occurrence inside an assembly's definition: the document it places, its placement relative to
// that assembly (centimetres) and its flags. The same occurrence is seen once per place its assembly
// is placed in; those views share this data.
struct OccurrenceData {
    std::wstring name;  // "NAME:1"
    std::shared_ptr<DocumentData> definition;
    Matrix4 placement = identity();
    bool suppressed = false;  // left out of the export
    bool visible = true;
    bool grounded = false;
    bool flexible = false;
    bool bodyCapture = false;
    bool adaptive = false;
    std::optional<StyleData> style;  // a look of its own (source 37123)
    LONG styleSource = code::PartStyleSource;
};

}  // namespace inventor
