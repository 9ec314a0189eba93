#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "com/ComTypes.h"
#include "inventor/ConstraintData.h"
#include "inventor/EntityData.h"
#include "inventor/InventorCodes.h"
#include "inventor/JointData.h"
#include "inventor/MassData.h"
#include "inventor/StyleData.h"

namespace fixture {
struct Model;
}

namespace inventor {

struct OccurrenceData;

// A body added to a part as a non-parametric base feature: the source occurrence's part and the
// matrix the add-in passed.
struct BaseFeatureData {
    std::shared_ptr<const fixture::Model> shape;
    Matrix4 transform = identity();
};

// One Inventor document: an assembly with its occurrences, constraints and joints, or a part with
// its entities, mass properties, style and (for the translators) the fixture model of its solid.
struct DocumentData {
    LONG type = code::PartDocument;
    std::wstring displayName;
    std::wstring fullFileName;
    std::wstring internalName;
    std::wstring revisionId;
    LONG lengthUnits = code::Centimeter;
    LONG massUnits = code::Kilogram;
    bool open = true;
    bool visible = true;
    bool created = false;  // made by Documents.Add (not from a file)
    int closeCalls = 0;

    // Parts.
    std::shared_ptr<const fixture::Model> shape;  // the solid the translators write
    std::optional<MassData> mass;                 // none: the mass-properties object cannot be read
    double density = 0.0;                         // kg per cm^3
    std::optional<StyleData> style;               // the part's own look
    std::vector<EntityData> entities;
    std::vector<BaseFeatureData> baseFeatures;

    // Assemblies.
    std::vector<std::shared_ptr<OccurrenceData>> occurrences;
    std::vector<ConstraintData> constraints;
    std::vector<JointData> joints;
    // The last number given to an occurrence name "NAME:n" in this assembly, by NAME.
    std::map<std::wstring, int> occurrenceNumbers;

    bool isAssembly() const { return type == code::AssemblyDocument; }
    const EntityData* findEntity(const std::wstring& name) const;
};

}  // namespace inventor
