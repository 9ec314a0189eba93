/*
 * Walks a Creo assembly, builds a matching tree of vyrt models and instances, writes STL files for
 * the geometry and turns the tree into XML. Translate runs the whole job, and BuildModelTree
 * starts a depth-first visit in which VisitComponent makes the instances and VisitSubAssembly
 * descends. The steps share one ComponentCallbackData, whose path and parent fields describe the
 * current place and are put back by scope objects. A sub-assembly's components are visited before
 * its geometry and its own constraints are handled, since both depend on what that visit found.
 */
#include "XMLTranslator.h"

#include <cmath>
#include <exception>

#include "ComponentCallbackData.h"
#include "DirectoryGuard.h"
#include "ToolkitText.h"
#include "TimeStamp.h"
#include "XMLTranslatorWalk.h"
#include "mbixml.h"
#include "platform/Environment.h"

namespace proe2mb {

using namespace translator;

namespace {

// A filter for ProSolidFeatVisit: PRO_TK_CONTINUE makes the visit skip the feature, so the actions
// see components only.
ProError IsComponentFeature(ProFeature* feature, ProAppData) {
    ProFeattype type = PRO_FEAT_FIRST_FEAT;
    if (ProFeatureTypeGet(feature, &type) != PRO_TK_NO_ERROR || type != PRO_FEAT_COMPONENT)
        return PRO_TK_CONTINUE;
    return PRO_TK_NO_ERROR;
}

// The visited component's id on the walk's path for as long as its visit lasts.
class PathStep {
  public:
    // Remembers whether the push worked, so that the destructor takes off only an id that was
    // added.
    PathStep(ProAsmcomppath& path, int id) : path_(path), pushed_(PushId(path, id)) {}
    ~PathStep() {
        if (pushed_)
            --path_.table_num;
    }
    PathStep(const PathStep&) = delete;
    PathStep& operator=(const PathStep&) = delete;
    bool pushed() const { return pushed_; }

  private:
    ProAsmcomppath& path_;
    bool pushed_;
};

// The parent fields of the walk, put back when a sub-assembly's visit ends.
class ParentScope {
  public:
    // The flag starts as false so that the sub-assembly is judged by its own components. The old
    // value returns with the other fields, and enclosing assemblies learn of a loose component
    // through assemblyRefs instead.
    ParentScope(ComponentCallbackData& data, vyrt_handle model, ProMdl solid, vyrt_handle ref)
        : data_(data),
          savedModel_(data.parentModel),
          savedSolid_(data.parentSolid),
          savedFlag_(data.hasUnderconstrained) {
        data.parentModel = model;
        data.parentSolid = solid;
        data.hasUnderconstrained = false;
        data.assemblyRefs.push_back(ref);
    }
    ~ParentScope() {
        data_.assemblyRefs.pop_back();
        data_.parentModel = savedModel_;
        data_.parentSolid = savedSolid_;
        data_.hasUnderconstrained = savedFlag_;
    }
    ParentScope(const ParentScope&) = delete;
    ParentScope& operator=(const ParentScope&) = delete;

  private:
    ComponentCallbackData& data_;
    vyrt_handle savedModel_;
    ProMdl savedSolid_;
    bool savedFlag_;
};

// Whether a yes-or-no query of the component answered yes.
bool Answers(ProError (*query)(ProAsmcomp*, ProBoolean*), ProAsmcomp* component) {
    // A query that fails counts as no.
    ProBoolean value = PRO_B_FALSE;
    return query(component, &value) == PRO_TK_NO_ERROR && value == PRO_B_TRUE;
}

ProError WritePartGeometry(ProFeature* feature, ProError, ProAppData appData);

// The component's placement in its parent: rotation row by row without the unit scale,
// translation in the toolkit's length unit.
bool ComponentPlacement(ProAsmcomp& component, const ComponentCallbackData& data, double rotation[9],
                        double translation[3], double& scale) {
    // A path of one id, taken from the direct parent, gives the placement relative to that parent
    // and not to the root. Translation sits in the fourth matrix row. With a scale of 2, a first
    // row of 2, 0, 0 becomes 1, 0, 0, and row 1, column 2 lands in rotation[5].
    ProIdTable ids{};
    ids[0] = component.id;
    ProAsmcomppath own{};
    ProMatrix m{};
    if (ProAsmcomppathInit(data.parentSolid, ids, 1, &own) != PRO_TK_NO_ERROR ||
        ProAsmcomppathTrfGet(&own, PRO_B_TRUE, m) != PRO_TK_NO_ERROR)
        return false;
    // A placement whose axes are scaled unevenly cannot be carried by one scale.
    if (!TransformScale(m, scale))
        return false;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            rotation[r * 3 + c] = m[r][c] / scale;
    for (int c = 0; c < 3; ++c)
        translation[c] = m[3][c] * data.lengthFactor;
    return true;
}

// The sub-assembly's own components, then its geometry: one file for a rigid one, files of its
// parts for a flexible one.
void VisitSubAssembly(ProMdl model, vyrt_handle modelHandle, vyrt_handle ref, ComponentCallbackData& data);

// Each way out returns PRO_TK_NO_ERROR, because another status would end the visit. A component
// that cannot be handled is left out with everything below it, and its siblings go on.
ProError VisitComponent(ProFeature* feature, ProError, ProAppData appData) {
    auto& data = *static_cast<ComponentCallbackData*>(appData);
    PathStep step(data.path, feature->id);
    if (!step.pushed())
        return PRO_TK_NO_ERROR;
    ProMdl model = nullptr;
    if (ProAsmcompMdlGet(feature, &model) != PRO_TK_NO_ERROR)
        return PRO_TK_NO_ERROR;
    const int type = ModelType(model);
    if (type != PRO_MDL_ASSEMBLY && type != PRO_MDL_PART)
        return PRO_TK_NO_ERROR;
    OwnedHandle modelHandle = CreateModel(model, data);
    if (!modelHandle)
        return PRO_TK_NO_ERROR;
    if (!data.hasUnderconstrained && Answers(ProAsmcompIsUnderconstrained, feature))
        data.hasUnderconstrained = true;

    double rotation[9], translation[3], scale = 1.0;
    if (!ComponentPlacement(*feature, data, rotation, translation, scale))
        return PRO_TK_NO_ERROR;
    std::string name;
    ModelName(model, name);
    const int fixedFlag = Answers(ProAsmcompIsFrozen, feature) ? 1 : 0;
    vyrt_vis_mat_prop visual{};
    const bool hasVisual = VisualRecord(model, visual);
    OwnedHandle ref;
    if (vyrt_create_cadmodelref(ref.out(), name.c_str(), PathText(data.path).c_str(), modelHandle.get(),
                                rotation, translation, scale, 0, fixedFlag,
                                hasVisual ? &visual : nullptr) != VYRT_NO_ERROR ||
        vyrt_add_refincadmodel(data.parentModel, ref.get()) != VYRT_NO_ERROR)
        return PRO_TK_NO_ERROR;
    // The plain handle is kept because ref is moved into the map, where constraints and
    // WritePartGeometry later find the instance by path.
    const vyrt_handle refHandle = ref.get();
    data.cadModelRefMap[PathKey(data.path)] = std::move(ref);

    if (type == PRO_MDL_ASSEMBLY)
        VisitSubAssembly(model, modelHandle.get(), refHandle, data);
    // Comes after the sub-assembly's visit for two reasons: references that reach inside it need
    // the instances and body numbers made there, and parentModel must again be the component's own
    // holder, which receives the constraints.
    if (AddConstraints(*feature, data))
        vyrt_set_reffixedflag(refHandle, 1);
    AddCoordinateSystems(modelHandle.get(), model, data);
    return PRO_TK_NO_ERROR;
}

void VisitSubAssembly(ProMdl model, vyrt_handle modelHandle, vyrt_handle ref, ComponentCallbackData& data) {
    ParentScope scope(data, modelHandle, model, ref);
    ProSolidFeatVisit(model, VisitComponent, IsComponentFeature, &data);
    // One underconstrained component makes the whole chain flexible: if it sits in C, inside B,
    // inside A, then A, B and C are all marked.
    if (data.hasUnderconstrained)
        for (vyrt_handle enclosing : data.assemblyRefs)
            vyrt_set_refflexibleflag(enclosing, 1);
    // Read back from the instance because a deeper sub-assembly may have set the flag while
    // hasUnderconstrained is false at this level.
    int flexible = 0;
    if (vyrt_get_refflexibleflag(&flexible, ref) == VYRT_NO_ERROR && flexible != 0) {
        // Only direct parts are written here, as nested sub-assemblies took care of their geometry
        // during their own visit.
        ProSolidFeatVisit(model, WritePartGeometry, IsComponentFeature, &data);
        return;
    }
    double scale = 1.0;
    if (FullPathScale(data.path, scale))
        WriteStlFile(model, modelHandle, data.geometryFolder, scale, data.messageFile);
}

ProError WritePartGeometry(ProFeature* feature, ProError, ProAppData appData) {
    auto& data = *static_cast<ComponentCallbackData*>(appData);
    PathStep step(data.path, feature->id);
    ProMdl model = nullptr;
    if (!step.pushed() || ProAsmcompMdlGet(feature, &model) != PRO_TK_NO_ERROR ||
        ModelType(model) != PRO_MDL_PART)
        return PRO_TK_NO_ERROR;
    // A component that VisitComponent dropped has no entry, so it gets no geometry file either.
    auto stored = data.cadModelRefMap.find(PathKey(data.path));
    if (stored == data.cadModelRefMap.end())
        return PRO_TK_NO_ERROR;
    OwnedHandle modelHandle;
    double scale = 1.0;
    if (vyrt_cadmodelref_getcadmodel(modelHandle.out(), stored->second.get()) != VYRT_NO_ERROR ||
        !FullPathScale(data.path, scale))
        return PRO_TK_NO_ERROR;
    WriteStlFile(model, modelHandle.get(), data.geometryFolder, scale, data.messageFile);
    return PRO_TK_NO_ERROR;
}

}  // namespace

XMLTranslator::XMLTranslator(const ExportSettings& exportSettings) : settings(exportSettings) {}

XMLTranslator::~XMLTranslator() = default;

vyrt_handle XMLTranslator::BuildModelTree(ProMdl root, const std::string& geometryFolder) {
    ComponentCallbackData data;
    data.massFactor = massFactor;
    data.lengthFactor = lengthFactor;
    data.geometryFolder = geometryFolder;
    data.rigidLumpBodyMap[""] = 1;
    // Body 1 is taken by the entry above, so IsRigidlyLumped hands out numbers from 2 on. It uses
    // 0 to mean that no body has been found yet.
    data.nextBodyNumber = 2;
    data.settings = &settings;
    data.messageFile = messageFile;
    ReadModelUnits(root, data.rootUnits);

    OwnedHandle rootHandle = CreateModel(root, data);
    ProIdTable none{};
    if (!rootHandle || ProAsmcomppathInit(root, none, 0, &data.path) != PRO_TK_NO_ERROR)
        return nullptr;
    // The visit callbacks place and attach components through these two fields, so they must be
    // set before the first visit.
    data.parentModel = rootHandle.get();
    data.parentSolid = root;
    AddCoordinateSystems(rootHandle.get(), root, data);
    ProSolidFeatVisit(root, VisitComponent, IsComponentFeature, &data);
    ProSolidFeatVisit(root, WritePartGeometry, IsComponentFeature, &data);
    // The instances are held by their parents now; the map's handles go with it.
    return rootHandle.release();
}

int XMLTranslator::Translate(ProMdl model, const std::string& creoVersion, const std::string& target,
                             const std::string& geometryFolder, std::string* xml) {
    if (model == nullptr)
        return VYRT_UNKNOWN_ERROR;
    DirectoryGuard directory;
    try {
        if (vyrt_connectto_talvox() == VYRT_TALVOX_CONNECT_ERROR)
            return VYRT_TALVOX_CONNECT_ERROR;
        // Must come before BuildModelTree, which copies the unit factors into its walk data.
        SetUnits(model);
        OwnedHandle root(BuildModelTree(model, geometryFolder));
        if (!root)
            return VYRT_UNKNOWN_ERROR;

        const std::string version = std::string("Pro/E Wildfire ") + creoVersion;
        const std::string dateTime = LocalTimeStamp(clock);
        const std::string user = platform::Environment::get("USER").value_or("No formal user defined!");
        std::string modelName;
        if (!ModelName(model, modelName))
            return VYRT_UNKNOWN_ERROR;
        OwnedHandle converter;
        int status = vyrt_create_cad2mb(converter.out(), root.get(), mbixml::ABOUT_VERSION_TEXT,
                                        version.c_str(), dateTime.c_str(), user.c_str(), modelName.c_str());
        if (status != VYRT_NO_ERROR)
            return status;
        vyrt_set_tolerances(converter.get(), settings.linearTolerance, settings.angularTolerance,
                            settings.relativeTolerance);
        char* text = nullptr;
        status = vyrt_write_xml(&text, converter.get(), target.c_str());
        // Holds a reference to the pointer and releases the text on every way out, even if the
        // copy into xml throws. The caller's string is filled whenever text came back, so success
        // is told by the returned status alone.
        struct Buffer {
            char*& text;
            ~Buffer() { vyrt_release_buffer(&text); }
        } buffer{text};
        if (xml != nullptr && text != nullptr)
            *xml = text;
        return status;
    } catch (const std::exception&) {
        return VYRT_UNKNOWN_ERROR;
    }
}

}  // namespace proe2mb
