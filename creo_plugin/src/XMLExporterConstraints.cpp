/*
 * Writes the placement constraints of an assembly's components as XML and collects messages for
 * what cannot be expressed in errorText. ExportConstraints opens the list and hands the components
 * on one at a time; a component is then skipped, written as rigid groups or written constraint by
 * constraint. A constraint element holds two geometry elements, the assembly's reference first and
 * the component's second. Unsupported kinds and references stay in the XML under an unknown name.
 */
#include "BuildVariant.h"
#include "ConstraintGeometry.h"
#include "ConstraintNames.h"
#include "ErrorReport.h"
#include "ToolkitText.h"
#include "XMLExporter.h"
#include "XMLWriter.h"
#include "creo_toolkit/UserMessages.h"
#include "mbixml.h"

namespace {

// Message keys that ReportConstraintError looks up in messageFile. When the lookup gives no text,
// the key itself ends up in the error entry.
const char* const kUnsupportedConstraint = "Dorvantrelle ERR_UNSUPPORTED_CONST";
const char* const kUnsupportedGeometry = "Dorvantrelle ERR_UNSUPPORTED_CONSTGEOM";

// The component's constraint array, freed on every way out.
class ConstraintArray {
  public:
    explicit ConstraintArray(ProAsmcomp& component) {
        ProError status = build::constraintsWithComppath
                              ? ProAsmcompConstraintsWithComppathGet(&component, nullptr, &constraints)
                              : ProAsmcompConstraintsGet(&component, &constraints);
        // A null pointer makes ExportConstraint skip the component and keeps the destructor from
        // freeing anything after a failed call.
        if (status != PRO_TK_NO_ERROR)
            constraints = nullptr;
    }
    ~ConstraintArray() {
        if (constraints != nullptr)
            ProAsmcompconstraintArrayFree(constraints);
    }
    // A copy would hold the same array and free it a second time.
    ConstraintArray(const ConstraintArray&) = delete;
    ConstraintArray& operator=(const ConstraintArray&) = delete;

    ProAsmcompconstraint* constraints = nullptr;
};

}  // namespace

void XMLExporter::ExportConstraints(ProMdl assembly) {
    std::vector<ProAsmcomp> components = CollectComponents(assembly);
    // Read before the start tag, so that a failure to read the name leaves no element open.
    const std::string name = ModelName(assembly);
    writer->WriteStartTag(mbixml::CONSTRAINTS);
    const std::map<int, WeldRecord>* weldMap = nullptr;
    // Weld records are found by model name. Without an entry weldMap stays null, and components
    // are written from their own constraints.
    auto cached = weldCache.find(name);
    if (cached != weldCache.end())
        weldMap = &cached->second.children.get();
    try {
        for (ProAsmcomp& component : components)
            ExportConstraint(component, weldMap);
    } catch (const std::string&) {
        // A failure while writing one component's constraints ends this assembly's list only.
    }
    writer->WriteEndTag(mbixml::CONSTRAINTS);
}

void XMLExporter::ExportConstraint(ProAsmcomp& component, const std::map<int, WeldRecord>* weldMap) {
    ProFeatStatus status = PRO_FEAT_INACTIVE;
    // A component whose status cannot be read is skipped like an inactive one, whereas a failed
    // frozen query below lets the export go on.
    if (ProFeatureStatusGet(&component, &status) != PRO_TK_NO_ERROR || status != PRO_FEAT_ACTIVE)
        return;
    ProBoolean frozen = PRO_B_FALSE;
    if (ProAsmcompIsFrozen(&component, &frozen) == PRO_TK_NO_ERROR && frozen == PRO_B_TRUE)
        return;
    if (weldMap != nullptr) {
        // A welded component gets its rigid groups in place of its own constraints.
        auto found = weldMap->find(component.id);
        if (found != weldMap->end() && found->second.welded) {
            ExportRigidGroups(found->second);
            return;
        }
    }

    ConstraintArray array(component);
    if (array.constraints == nullptr)
        return;
    int count = 0;
    if (ProArraySizeGet(array.constraints, &count) != PRO_TK_NO_ERROR)
        return;
    for (int i = 0; i < count; ++i) {
        ProAsmcompconstraint constraint = array.constraints[i];
        int attributes = 0;
        ProAsmcompConstrType type = PRO_ASM_MATE;
        ProSelection asmSelection = nullptr, compSelection = nullptr;
        ProAsmcomppath asmPath{}, compPath{};
        // The chain stops at the first failure, so a path is asked for only after its selection
        // was obtained. An ignored constraint, or one without a readable reference on either side,
        // is left out with no error entry.
        if (ProAsmcompconstraintAttributesGet(constraint, &attributes) != PRO_TK_NO_ERROR ||
            (attributes & PRO_ASM_CONSTR_ATTR_IGNORE) != 0 ||
            ProAsmcompconstraintTypeGet(constraint, &type) != PRO_TK_NO_ERROR ||
            ProAsmcompconstraintAsmreferenceGet(constraint, &asmSelection) != PRO_TK_NO_ERROR ||
            ProSelectionAsmcomppathGet(asmSelection, &asmPath) != PRO_TK_NO_ERROR ||
            ProAsmcompconstraintCompreferenceGet(constraint, &compSelection) != PRO_TK_NO_ERROR ||
            ProSelectionAsmcomppathGet(compSelection, &compPath) != PRO_TK_NO_ERROR)
            continue;

        const std::string kind = ConstraintKindName(type);
        // The index is the position in the array, skipped constraints included: when constraint 0
        // is ignored, the next one still gets index 1.
        const std::string name = MakeConstraintName(kind, component.id, i);
        // An unknown kind is reported yet still written, so one constraint can add up to three
        // error entries: one for its kind and one for either reference.
        if (kind == mbixml::UNKNOWN_CONSTRAINT)
            ReportConstraintError(name, asmPath, compPath, kUnsupportedConstraint);
        writer->OpenStartTag(kind);
        writer->WriteStringAttribute("name", name);
        writer->CloseStartTag();
        try {
            std::string key = ExportConstraintGeometry(asmSelection, asmPath);
            if (!key.empty())
                ReportConstraintError(name, asmPath, compPath, key);
            key = ExportConstraintGeometry(compSelection, compPath);
            if (!key.empty())
                ReportConstraintError(name, asmPath, compPath, key);
        } catch (...) {
            // The element is closed before the failure travels on, because ExportConstraints may
            // catch it and then write its own end tag.
            writer->WriteEndTag(kind);
            throw;
        }
        writer->WriteEndTag(kind);
    }
}

std::string XMLExporter::ExportConstraintGeometry(ProSelection selection, const ProAsmcomppath& path) {
    std::string kind = mbixml::UNKNOWN;
    ProVector position{0, 0, 0};
    ProVector axis{0, 0, 1};
    // Everything is read before anything is written. A reference that cannot be described (a
    // coordinate system, an unsupported surface, a failed evaluation) is written and reported as
    // unknown, and the constraints after it are still written.
    try {
        ProModelitem item{};
        if (ProSelectionModelitemGet(selection, &item) != PRO_TK_NO_ERROR)
            throw std::string("ProSelectionModel failed");
        if (item.type == PRO_POINT) {
            ProPoint point = nullptr;
            if (ProGeomitemToPoint(&item, &point) != PRO_TK_NO_ERROR)
                throw std::string("ProGeomitemToPoint failed");
            if (ProPointCoordGet(point, position) != PRO_TK_NO_ERROR)
                throw std::string("ProPointCoordGet failed");
            kind = "point";
        } else {
            GeometryKindName(item, kind, position, axis);
        }
    } catch (const std::string&) {
        // GeometryKindName may have changed kind before the failure, so it is set back to unknown
        // here.
        kind = mbixml::UNKNOWN;
    }

    writer->OpenStartTag(mbixml::CONSTRAINT_GEOMETRY);
    writer->WriteStringAttribute("geomType", kind);
    writer->CloseStartTag();
    ExportInstancePath(path);
    // A point has a position but no axis. For an unknown kind neither is written, which keeps the
    // starting values of position and axis out of the XML.
    if (kind != mbixml::UNKNOWN) {
        writer->WriteTripleElement(mbixml::POSITION, position[0], position[1], position[2]);
        if (kind != "point")
            writer->WriteTripleElement(mbixml::AXIS, axis[0], axis[1], axis[2]);
    }
    writer->WriteEndTag(mbixml::CONSTRAINT_GEOMETRY);
    return kind == mbixml::UNKNOWN ? kUnsupportedGeometry : std::string();
}

void XMLExporter::ExportInstancePath(const ProAsmcomppath& path) {
    if (path.table_num <= 0)
        return;
    writer->WriteStartTag(mbixml::INSTANCE_PATH);
    // The second bound keeps the index inside comp_id_table, which has PRO_MAX_ASSEM_LEVEL
    // entries.
    for (int i = 0; i < path.table_num && i < PRO_MAX_ASSEM_LEVEL; ++i)
        writer->WriteNumberElement(mbixml::UID, path.comp_id_table[i]);
    writer->WriteEndTag(mbixml::INSTANCE_PATH);
}

void XMLExporter::ReportConstraintError(const std::string& name, const ProAsmcomppath& asmPath,
                                        const ProAsmcomppath& compPath, const std::string& key) {
    ProLine text{};
    std::string details;
    if (ProMessageToBuffer(text, messageFile.c_str(), key.c_str()) == PRO_TK_NO_ERROR)
        details = toLocal(text);
    // Without the message text the key still tells what went wrong.
    if (details.empty())
        details = key;
    errorText +=
        FormatErrorEntry({InstancePathText(asmPath), InstancePathText(compPath)}, name, details, true);
}
