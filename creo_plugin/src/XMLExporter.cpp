/*
 * Writes a Creo assembly as one XML document. Export opens the writer, moves Creo into the output
 * folder and runs the sections in a fixed order: units, the root assembly with its nested instance
 * tree, then the sub-assemblies and parts. The tree walk is what discovers models; it fills the
 * lists that the two later sections go through, so it must run first. Facts about a model are
 * cached during the walk, because one model can have many instances. Failures travel as thrown
 * strings, and WithinElement closes the open elements on the way out.
 */
#include "XMLExporter.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include "BuildVariant.h"
#include "DebugLog.h"
#include "TimeStamp.h"
#include "ToolkitText.h"
#include "XMLWriter.h"
#include "mbixml.h"
#include "platform/Environment.h"
#include "platform/Path.h"

namespace {

// Transform and mass values below this are numeric noise of the toolkit and written as 0.
constexpr double kNoise = 5e-16;

// Also turns a negative zero into plain 0: -1e-17 and -0.0 both come out as 0.0, while 1e-15 is
// kept.
double denoise(double value) {
    return std::fabs(value) < kNoise ? 0.0 : value;
}

}  // namespace

XMLExporter::XMLExporter(const std::string& folder, const std::string& fileName, ProMdl root)
    : outputFolder(folder),
      xmlPath(platform::joinPath(folder, fileName)),
      rootModel(root),
      framePrefix(mbixml::FRAME_PREFIX_DEFAULT) {
    BuildLengthConversions();
    DebugLog::Open();
}

// The writer goes before the shared debug log is closed.
XMLExporter::~XMLExporter() {
    writer.reset();
    DebugLog::Close();
}

void XMLExporter::SetTolerances(double linear, double angular, double relative) {
    linearTolerance = linear;
    angularTolerance = angular;
    relativeTolerance = relative;
}

// Runs the body and writes the end tag whether it returns or throws, then passes the exception on.
// Nested uses therefore close from the inside out. The caller must have finished the start tag
// already.
template <class Body>
void XMLExporter::WithinElement(const char* name, Body&& body) {
    try {
        body();
    } catch (...) {
        writer->WriteEndTag(name);
        throw;
    }
    writer->WriteEndTag(name);
}

// Returns the error text gathered during the run and throws when the export cannot go on. The
// working directory is put back both after success and after a failing section.
std::string XMLExporter::Export() {
    errorText.clear();
    writer = std::make_unique<XMLWriter>(xmlPath);
    if (!writer->IsOpen())
        throw std::string("The XML file could not be opened: ") + xmlPath;

    writer->OpenStartTag(mbixml::ROOT_ELEMENT);
    writer->WriteStringAttribute("version", mbixml::FORMAT_VERSION);
    writer->WriteStringAttribute("xmlns", mbixml::NAMESPACE_URN);
    writer->WriteStringAttribute("xmlns:xsi", mbixml::XSI_NAMESPACE);
    writer->CloseStartTag();
    writer->OpenStartTag("Created");
    writer->WriteStringAttribute("by", UserName());
    writer->WriteStringAttribute("on", TimeStamp());
    writer->WriteStringAttribute("using", mbixml::GENERATOR_TEXT);
    writer->WriteStringAttribute("from", "Pro/Engineer " + versionText);
    writer->CloseEmptyElement();

    // Creo's directory is global to the session, so it is remembered before being changed; without
    // a directory to return to, the export stops here.
    ProPath saved{};
    if (ProDirectoryCurrentGet(saved) != PRO_TK_NO_ERROR) {
        FinishFile();
        throw std::string("ProDirectoryCurrentGet failed");
    }
    // Creo writes the geometry files into its working directory: it must be the output folder,
    // or they would land somewhere the XML does not point to.
    if (!outputFolder.empty() && ProDirectoryChange(toWide(outputFolder).c_str()) != PRO_TK_NO_ERROR) {
        FinishFile();
        throw std::string("ProDirectoryChange failed");
    }
    try {
        ExportDocumentUnits();
        // Fills partModels, subAssemblyComponents and flexibleAssemblies, which the next two calls
        // read.
        ExportRootAssembly();
        ExportAssemblies();
        ExportParts();
    } catch (...) {
        RestoreDirectory(saved);
        FinishFile();
        throw;
    }
    RestoreDirectory(saved);
    writer->WriteEndTag(mbixml::ROOT_ELEMENT);
    // Only closing shows whether everything reached the file, so a failed close is reported as an
    // incomplete file.
    if (!writer->Close())
        throw std::string("The XML file could not be written completely: ") + xmlPath;
    return errorText;
}

void XMLExporter::RestoreDirectory(const std::wstring& saved) {
    ProDirectoryChange(saved.c_str());
}

void XMLExporter::FinishFile() {
    // The walk's own failure is what the caller hears about; the file ends where it stopped.
    writer->Close();
}

std::string XMLExporter::TimeStamp() const {
    return LocalTimeStamp(clock);
}

std::string XMLExporter::UserName() const {
    return platform::Environment::value("USER");
}

std::string XMLExporter::ModelName(ProMdl model) {
    // The choice of toolkit call is made at compile time, since the name type and the function
    // differ between releases.
    if constexpr (build::olderCalls) {
        ProName name{};
        if (ProMdlNameGet(model, name) != PRO_TK_NO_ERROR)
            throw std::string("ProMdlNameGet failed");
        return toLocal(name);
    } else {
        ProMdlName name{};
        if (ProMdlMdlnameGet(model, name) != PRO_TK_NO_ERROR)
            throw std::string("ProMdlMdlnameGet failed");
        return toLocal(name);
    }
}

int XMLExporter::ModelType(ProMdl model) {
    ProMdlType type = PRO_MDL_UNUSED;
    if (ProMdlTypeGet(model, &type) != PRO_TK_NO_ERROR)
        throw std::string("ProMdlTypeGet failed");
    return type;
}

namespace {

// A model's entity uid: its name, then its kind.
std::string EntityUidOf(const std::string& modelName, bool isAssembly) {
    // The suffix keeps a part and an assembly of the same name apart: frame gives frame_prt and
    // frame_asm.
    return modelName + (isAssembly ? "_asm" : "_prt");
}

}  // namespace

std::string XMLExporter::EntityUid(ProMdl model) {
    return EntityUidOf(ModelName(model), ModelType(model) == PRO_MDL_ASSEMBLY);
}

// The tree comes before the other sections because writing it registers the models below the root.
// The weld map is built here only, for the root, ahead of its constraints.
void XMLExporter::ExportRootAssembly() {
    ExportModelAttributes(mbixml::ROOT_ASSEMBLY, rootModel);
    WithinElement(mbixml::ROOT_ASSEMBLY, [&] {
        ExportModelFile(rootModel);
        ExportInstanceTree(rootModel);
        BuildWeldMap(rootModel);
        ExportConstraints(rootModel);
        ExportFrames(rootModel);
    });
}

void XMLExporter::ExportModelAttributes(const char* element, ProMdl model) {
    // Everything is read before the start tag is written, so a failure leaves no half start tag
    // and the enclosing elements close as usual.
    const std::string name = ModelName(model);
    const std::string uid = EntityUid(model);
    std::string version;
    bool hasVersion = false;
    ProVerstamp stamp = nullptr;
    // The version is optional: any failure in this chain just leaves the attribute out, whereas an
    // unreadable name or type above throws. The stamp is freed once allocated, and the text once
    // obtained.
    if (ProVerstampAlloc(&stamp) == PRO_TK_NO_ERROR) {
        if (ProMdlVerstampGet(model, &stamp) == PRO_TK_NO_ERROR) {
            char* text = nullptr;
            if (ProVerstampStringGet(stamp, &text) == PRO_TK_NO_ERROR && text != nullptr) {
                version = text;
                hasVersion = true;
                ProVerstampStringFree(&text);
            }
        }
        ProVerstampFree(&stamp);
    }
    writer->OpenStartTag(element);
    writer->WriteStringAttribute("name", name);
    writer->WriteStringAttribute("uid", uid);
    if (hasVersion)
        writer->WriteStringAttribute("version", version);
    writer->CloseStartTag();
}

void XMLExporter::ExportModelFile(ProMdl model) {
    const std::string name = ModelName(model);
    if (ModelType(model) == PRO_MDL_ASSEMBLY) {
        writer->OpenStartTag(mbixml::ASSEMBLY_FILE);
        writer->WriteStringAttribute("name", name + ".asm");
        writer->WriteStringAttribute("type", "ProEngineer Assembly");
    } else {
        writer->OpenStartTag(mbixml::PART_FILE);
        writer->WriteStringAttribute("name", name + ".prt");
        writer->WriteStringAttribute("type", "ProEngineer Part");
    }
    writer->CloseEmptyElement();
}

namespace {

struct ComponentVisit {
    std::vector<ProAsmcomp>* components;
};

// PRO_TK_CONTINUE makes the visit pass over a feature without calling the collector. Features that
// are not components, or whose type cannot be read, are dropped this way.
ProError ComponentFilter(ProFeature* feature, ProAppData) {
    ProFeattype type = PRO_FEAT_FIRST_FEAT;
    if (ProFeatureTypeGet(feature, &type) != PRO_TK_NO_ERROR || type != PRO_FEAT_COMPONENT)
        return PRO_TK_CONTINUE;
    return PRO_TK_NO_ERROR;
}

// Copies the feature handle for active and unregenerated components; suppressed ones and those
// with an unreadable status are left out. Returning no error keeps the visit going.
ProError ComponentCollector(ProFeature* feature, ProError, ProAppData data) {
    ProFeatStatus status = PRO_FEAT_INACTIVE;
    if (ProFeatureStatusGet(feature, &status) == PRO_TK_NO_ERROR &&
        (status == PRO_FEAT_ACTIVE || status == PRO_FEAT_UNREGENERATED))
        static_cast<ComponentVisit*>(data)->components->push_back(*feature);
    return PRO_TK_NO_ERROR;
}

}  // namespace

// Lists the direct components of one assembly, not those of its sub-assemblies. The toolkit's "not
// found" result stands for an assembly without components and gives an empty list.
std::vector<ProAsmcomp> XMLExporter::CollectComponents(ProMdl assembly) {
    std::vector<ProAsmcomp> components;
    ComponentVisit visit{&components};
    ProError status = ProSolidFeatVisit(assembly, ComponentCollector, ComponentFilter, &visit);
    // A visit that stopped early would drop components silently.
    if (status != PRO_TK_NO_ERROR && status != PRO_TK_E_NOT_FOUND)
        throw std::string("ProSolidFeatVisit failed");
    return components;
}

void XMLExporter::ExportInstanceTree(ProMdl assembly) {
    // The cache is keyed by model handle, so it is emptied for each tree and no entry outlives the
    // walk it was made in.
    treeModels.clear();
    TreeModel root;
    CollectTreeChildren(root, assembly);
    writer->WriteStartTag(mbixml::INSTANCE_TREE);
    WithinElement(mbixml::INSTANCE_TREE, [&] { ExportInstances(root, assembly); });
}

// Walks one level; ExportInstance calls back here for sub-assemblies, which makes the recursion.
// The grounded entry is passed by reference so that the answer stays with the owner model for its
// next instance.
void XMLExporter::ExportInstances(TreeModel& owner, ProMdl ownerModel) {
    for (std::size_t i = 0; i < owner.children.size(); ++i) {
        ProAsmcomp component = owner.children[i];
        ExportInstance(component, ownerModel, owner.grounded[i]);
    }
}

const std::string& XMLExporter::TreeModelName(TreeModel& facts, ProMdl model) {
    if (!facts.named) {
        facts.name = ModelName(model);
        facts.named = true;
    }
    return facts.name;
}

void XMLExporter::CollectTreeChildren(TreeModel& facts, ProMdl model) {
    facts.children = CollectComponents(model);
    // -1 means not tested yet; ExportInstance replaces it with 0 or 1. Both vectors keep the same
    // length and order.
    facts.grounded.assign(facts.children.size(), -1);
}

namespace {

// The component's own name; empty when it has none or it cannot be read.
std::string ComponentName(ProAsmcomp& component) {
    ProName name{};
    if (ProModelitemNameGet(&component, name) == PRO_TK_NO_ERROR && name[0] != L'\0')
        return toLocal(name);
    return std::string();
}

}  // namespace

// The component's own name wins; otherwise the model's name is used, and failing to read that one
// throws.
std::string XMLExporter::InstanceName(ProAsmcomp& component, ProMdl model) {
    std::string name = ComponentName(component);
    return name.empty() ? ModelName(model) : name;
}

int XMLExporter::ComponentType(ProAsmcomp& component) {
    ProMdl model = nullptr;
    // -1 marks a component without a reachable model, which is different from a type that cannot
    // be read: that throws.
    if (ProAsmcompMdlGet(&component, &model) != PRO_TK_NO_ERROR)
        return -1;
    return ModelType(model);
}

// Writes one component and, for an assembly, everything below it. Facts of the component, such as
// placement and visibility, are read for each instance, while facts of its model come from
// treeModels. A component whose model cannot be reached is left out without an error.
void XMLExporter::ExportInstance(ProAsmcomp& component, ProMdl owner, signed char& grounded) {
    ProMdl model = nullptr;
    if (ProAsmcompMdlGet(&component, &model) != PRO_TK_NO_ERROR)
        return;
    // This reference stays in use while the recursion adds entries, so treeModels must be a
    // container whose references survive insertion.
    TreeModel& facts = treeModels[model];
    std::string name = ComponentName(component);
    if (name.empty())
        name = TreeModelName(facts, model);
    ProBoolean visible = PRO_B_FALSE;
    ProFeatureVisibilityGet(&component, &visible);
    // Grounding belongs to the component within its owner model, so ten instances of that owner
    // still need only one test per component.
    if (grounded < 0)
        grounded = IsGrounded(component) ? 1 : 0;
    // First meeting with this model: type, uid, children and flexibility are worked out once and
    // reused by later instances. The children have to be collected before flexibility is tested,
    // because the test goes through them. The flag is set last, so a throw does not leave
    // half-read facts marked as complete.
    if (!facts.typed) {
        // Read in EntityUid's order: the name, then the type.
        const std::string& modelName = TreeModelName(facts, model);
        facts.isAssembly = ModelType(model) == PRO_MDL_ASSEMBLY;
        facts.uid = EntityUidOf(modelName, facts.isAssembly);
        if (facts.isAssembly) {
            CollectTreeChildren(facts, model);
            facts.flexible = IsFlexibleModel(facts.uid, facts.children);
        }
        facts.typed = true;
    }
    const std::string& entityUid = facts.uid;
    const bool isAssembly = facts.isAssembly;
    const bool flexible = facts.flexible;

    writer->OpenStartTag(mbixml::INSTANCE);
    writer->WriteStringAttribute("name", name);
    if (visible != PRO_B_TRUE)
        writer->WriteBoolAttribute("visible", false);
    if (grounded > 0)
        writer->WriteStringAttribute("grounded", "true");
    writer->WriteIntAttribute("uid", component.id);
    writer->WriteStringAttribute("entityUid", entityUid);
    // Marks a sub-assembly that moves as one body; parts and flexible sub-assemblies carry no such
    // attribute.
    if (isAssembly && !flexible)
        writer->WriteBoolAttribute("rigid", true);
    if (!facts.listed) {
        // Each sub-assembly model is written once, at its first instance: later instances of it
        // need not be kept, so memory follows the number of models, not of instances.
        if (!isAssembly)
            partModels.emplace(entityUid, model);
        else if (listedAssemblies.insert(entityUid).second)
            subAssemblyComponents.push_back(component);
        if (flexible)
            flexibleAssemblies.insert(entityUid);
        facts.listed = true;
    }
    writer->CloseStartTag();

    // Placement and appearance come first, then the children nested inside this instance, so the
    // XML nesting mirrors the assembly structure.
    WithinElement(mbixml::INSTANCE, [&] {
        ExportPlacement(component, model, owner);
        ExportAppearance(model, &component, owner);
        if (isAssembly)
            ExportInstances(facts, model);
    });
}

// A component is grounded when it has at least one constraint and is either frozen or held by a
// fixed or default placement constraint. Failing to read the constraints counts as not grounded.
// The constraint array belongs to this method and is freed on each way out after it was obtained.
bool XMLExporter::IsGrounded(ProAsmcomp& component) {
    ProAsmcompconstraint* constraints = nullptr;
    ProError status = build::constraintsWithComppath
                          ? ProAsmcompConstraintsWithComppathGet(&component, nullptr, &constraints)
                          : ProAsmcompConstraintsGet(&component, &constraints);
    if (status != PRO_TK_NO_ERROR || constraints == nullptr)
        return false;
    int count = 0;
    if (ProArraySizeGet(constraints, &count) != PRO_TK_NO_ERROR || count == 0) {
        ProAsmcompconstraintArrayFree(constraints);
        return false;
    }
    bool grounded = false;
    ProBoolean frozen = PRO_B_FALSE;
    if (ProAsmcompIsFrozen(&component, &frozen) == PRO_TK_NO_ERROR && frozen == PRO_B_TRUE) {
        grounded = true;
    } else {
        for (int i = 0; i < count && !grounded; ++i) {
            int attributes = 0;
            ProAsmcompConstrType type = PRO_ASM_MATE;
            // A constraint with the ignore attribute does not hold the component, so it must not
            // ground it; one whose attributes cannot be read is passed over as well.
            if (ProAsmcompconstraintAttributesGet(constraints[i], &attributes) != PRO_TK_NO_ERROR ||
                (attributes & PRO_ASM_CONSTR_ATTR_IGNORE) != 0)
                continue;
            if (ProAsmcompconstraintTypeGet(constraints[i], &type) != PRO_TK_NO_ERROR)
                continue;
            grounded = type == PRO_ASM_FIX || type == PRO_ASM_DEF_PLACEMENT;
        }
    }
    ProAsmcompconstraintArrayFree(constraints);
    return grounded;
}

// One underconstrained component, at this level or inside a nested sub-assembly, is enough.
// Suppressed components do not count.
bool XMLExporter::IsFlexible(const std::vector<ProAsmcomp>& components) {
    for (ProAsmcomp component : components) {
        ProFeatStatus status = PRO_FEAT_ACTIVE;
        if (ProFeatureStatusGet(&component, &status) == PRO_TK_NO_ERROR && status == PRO_FEAT_SUPPRESSED)
            continue;
        ProBoolean under = PRO_B_FALSE;
        if (ProAsmcompIsUnderconstrained(&component, &under) == PRO_TK_NO_ERROR && under == PRO_B_TRUE)
            return true;
        ProMdl model = nullptr;
        if (ProAsmcompMdlGet(&component, &model) != PRO_TK_NO_ERROR)
            return false;
        if (ModelType(model) == PRO_MDL_ASSEMBLY) {
            const std::string uid = EntityUid(model);
            // The cache is asked before the components are collected, which spares a feature visit
            // for a sub-assembly already tested.
            auto known = flexibility.find(uid);
            if (known != flexibility.end() ? known->second : IsFlexibleModel(uid, CollectComponents(model)))
                return true;
        }
    }
    return false;
}

// Whether a sub-assembly is flexible depends on its model alone, so each model is tested once per
// export, whatever the number of its instances.
bool XMLExporter::IsFlexibleModel(const std::string& entityUid, const std::vector<ProAsmcomp>& components) {
    auto known = flexibility.find(entityUid);
    if (known != flexibility.end())
        return known->second;
    const bool flexible = IsFlexible(components);
    // Stored only after the nested test has returned, so a throw leaves no answer behind for this
    // uid.
    flexibility.emplace(entityUid, flexible);
    return flexible;
}

// Writes the component's position relative to its direct owner, not to the root. The rows of the
// toolkit matrix are the three axes followed by the translation, and the two unit corrections act
// on different rows.
void XMLExporter::ExportPlacement(ProAsmcomp& component, ProMdl model, ProMdl owner) {
    ProIdTable ids{};
    // A path of one id starting at the owner yields the transform for this level alone.
    ids[0] = component.id;
    ProAsmcomppath path{};
    if (ProAsmcomppathInit(owner, ids, 1, &path) != PRO_TK_NO_ERROR)
        throw std::string("ProAsmcomppathInit failed");
    ProMatrix m{};
    if (ProAsmcomppathTrfGet(&path, PRO_B_TRUE, m) != PRO_TK_NO_ERROR)
        throw std::string("ProAsmcomppathTrfGet failed");

    // The toolkit's matrix maps the component model's units into the owner's: scale its axes
    // back to unit length.
    double f = 1.0;
    if (PlacementUnitRatio(model, owner, f)) {
        ProVector x{f, 0, 0}, y{0, f, 0}, z{0, 0, f};
        ProPoint3d origin{0, 0, 0};
        ProMatrix scale{};
        if (ProMatrixInit(x, y, z, origin, scale) != PRO_TK_NO_ERROR)
            throw std::string("ProMatrixInit failed");
        ProMatrix product{};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                double sum = 0;
                for (int k = 0; k < 4; ++k)
                    sum += m[r][k] * scale[k][c];
                product[r][c] = sum;
            }
        // Only the axis rows are taken over. With f = 2 an axis row (0, 0.5, 0) becomes (0, 1, 0),
        // while a translation of (10, 0, 0) stays as it is instead of becoming (20, 0, 0).
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                m[r][c] = product[r][c];
    }
    // Translations are written in the document's length unit.
    double g = 1.0;
    // Uses the ratio between the owner and the root, because the translation is measured in the
    // owner's units: with g = 25.4 a value of 50.8 is written as 2.
    if (PlacementUnitRatio(owner, rootModel, g)) {
        for (int c = 0; c < 3; ++c)
            m[3][c] /= g;
    }
    ExportTransform(m);
}

void XMLExporter::ExportTransform(Matrix m) {
    // Reads down the columns, so the x parts of the three axes come first, then the y parts, then
    // the z parts. For a quarter turn about z, with axis rows (0,1,0), (-1,0,0) and (0,0,1), the
    // list is 0 -1 0 1 0 0 0 0 1.
    std::vector<double> rotation = {m[0][0], m[1][0], m[2][0], m[0][1], m[1][1],
                                    m[2][1], m[0][2], m[1][2], m[2][2]};
    for (double& value : rotation)
        value = denoise(value);
    writer->WriteStartTag(mbixml::TRANSFORM);
    writer->WriteNumberListElement(mbixml::ROTATION, rotation);
    writer->WriteTripleElement(mbixml::TRANSLATION, denoise(m[3][0]), denoise(m[3][1]), denoise(m[3][2]));
    writer->WriteEndTag(mbixml::TRANSFORM);
}

// Returns false and writes nothing when no appearance can be read, so the element is simply
// absent.
bool XMLExporter::ExportAppearance(ProMdl model, ProAsmcomp* component, ProMdl owner) {
    ProSurfaceAppearanceProps props{};
    if constexpr (build::olderCalls) {
        Pro_surf_props old{};
        // The older call can look up an appearance set on the component within its owner; without
        // a component it asks the model itself. The result is copied into the newer structure so
        // that one writer serves both.
        const int found =
            component != nullptr
                ? prodb_get_surface_props(owner, PRODB_SURFACE_PROPS_APPEARANCE, component->id, 0, &old)
                : prodb_get_surface_props(model, PRODB_SURFACE_PROPS_APPEARANCE, 0, 0, &old);
        if (found != 1)
            return false;
        props.ambient = old.ambient;
        props.diffuse = old.diffuse;
        props.highlite = old.highlite;
        props.shininess = old.shininess;
        props.transparency = old.transparency;
        for (int c = 0; c < 3; ++c) {
            props.color_rgb[c] = old.color_rgb[c];
            props.highlight_color[c] = old.highlight_color[c];
        }
    } else {
        (void)component;
        (void)owner;
        // Here the appearance comes from the model alone, so instances of one model all get the
        // same one.
        ProModelitem item{};
        if (ProMdlToModelitem(model, &item) != PRO_TK_NO_ERROR)
            return false;
        if (ProSurfaceSideAppearancepropsGet(&item, 0, &props) != PRO_TK_NO_ERROR)
            return false;
    }
    ExportVisualProperties(props);
    return true;
}

void XMLExporter::ExportVisualProperties(const ProSurfaceAppearanceProps& p) {
    // The file stores opacity, the toolkit transparency: 0.25 becomes an alpha of 0.75.
    const double opacity = 1.0 - p.transparency;
    writer->WriteStartTag(mbixml::VISUAL_PROPERTIES);
    // Each channel is the colour scaled by the strength of its light term: red 0.8 with an ambient
    // factor of 0.5 is written as 0.4.
    auto colour = [&](const char* name, const double* rgb, double factor, double a) {
        writer->OpenStartTag(name);
        writer->WriteDoubleAttribute("r", rgb[0] * factor);
        writer->WriteDoubleAttribute("g", rgb[1] * factor);
        writer->WriteDoubleAttribute("b", rgb[2] * factor);
        writer->WriteDoubleAttribute("a", a);
        writer->CloseEmptyElement();
    };
    colour(mbixml::AMBIENT, p.color_rgb, p.ambient, opacity);
    colour(mbixml::DIFFUSE, p.color_rgb, p.diffuse, opacity);
    // The highlight has its own colour and stays fully opaque even on a transparent model.
    colour(mbixml::SPECULAR, p.highlight_color, p.highlite, 1.0);
    writer->OpenStartTag(mbixml::EMISSIVE);
    writer->WriteIntAttribute("r", 0);
    writer->WriteIntAttribute("g", 0);
    writer->WriteIntAttribute("b", 0);
    writer->WriteDoubleAttribute("a", 1.0);
    writer->CloseEmptyElement();
    writer->WriteNumberElement(mbixml::SHININESS, p.shininess);
    writer->WriteEndTag(mbixml::VISUAL_PROPERTIES);
}

void XMLExporter::ExportAssemblies() {
    writer->WriteStartTag(mbixml::ASSEMBLIES);
    WithinElement(mbixml::ASSEMBLIES, [&] {
        // Each entry is the first instance met of a sub-assembly; its model is fetched again here
        // and the entry is passed over if that fails.
        for (ProAsmcomp component : subAssemblyComponents) {
            ProMdl model = nullptr;
            if (ProAsmcompMdlGet(&component, &model) == PRO_TK_NO_ERROR)
                ExportAssembly(model);
        }
    });
}

void XMLExporter::ExportAssembly(ProMdl model) {
    const std::string uid = EntityUid(model);
    // The uid is recorded before anything is written, so a second call for the same model adds no
    // duplicate element.
    if (!writtenAssemblies.insert(uid).second)
        return;
    ExportModelAttributes(mbixml::ASSEMBLY, model);
    WithinElement(mbixml::ASSEMBLY, [&] {
        ExportModelUnits(model, false);
        ExportModelFile(model);
        // Constraints inside a rigid sub-assembly are not written, as it moves as one body; the
        // set was filled during the tree walk.
        if (flexibleAssemblies.count(uid) != 0)
            ExportConstraints(model);
        ExportFrames(model);
    });
}

void XMLExporter::ExportParts() {
    writer->WriteStartTag(mbixml::PARTS);
    WithinElement(mbixml::PARTS, [&] {
        for (const auto& entry : partModels)
            ExportPart(entry.second);
    });
}

// Writes one part once, by uid. A throw from a section ends the whole export, with the part's
// element closed on the way; missing appearance or frames only leave their elements out.
void XMLExporter::ExportPart(ProMdl model) {
    const std::string uid = EntityUid(model);
    if (!writtenParts.insert(uid).second)
        return;
    ExportModelAttributes(mbixml::PART, model);
    WithinElement(mbixml::PART, [&] {
        ExportModelUnits(model, false);
        ExportModelFile(model);
        ExportMassProperties(model);
        ExportGeometryFile(model);
        ExportAppearance(model, nullptr, nullptr);
        ExportFrames(model);
    });
}

void XMLExporter::ExportMassProperties(ProMdl model) {
    ProMassProperty mass{};
    ProError status;
    if constexpr (build::massWithDensity)
        status = ProSolidMassPropertyWithDensityGet(model, nullptr, 2, 7.827082027977746e-9, &mass);
    else
        status = ProSolidMassPropertyGet(model, nullptr, &mass);
    if (status != PRO_TK_NO_ERROR)
        throw std::string("ProSolidMassPropertyGet failed");
    const auto& t = mass.cg_inertia_tensor;
    // The diagonal xx, yy, zz comes first, then yz, zx, xy.
    std::vector<double> inertia = {t[0][0], t[1][1], t[2][2], t[1][2], t[2][0], t[0][1]};
    // Scaling comes before the noise test, so the limit applies to the number actually written.
    for (double& value : inertia)
        value = denoise(value * massFactor);
    writer->WriteStartTag(mbixml::MASS_PROPERTIES);
    writer->WriteNumberElement(mbixml::MASS, mass.mass * massFactor);
    writer->WriteTripleElement(mbixml::CENTER_OF_MASS, denoise(mass.center_of_gravity[0]),
                               denoise(mass.center_of_gravity[1]), denoise(mass.center_of_gravity[2]));
    writer->WriteNumberListElement(mbixml::INERTIA, inertia);
    writer->WriteEndTag(mbixml::MASS_PROPERTIES);
}

namespace {

// Shared by the filter and the collector during one visit. The prefix is borrowed from the
// exporter and must outlive the visit; pendingName carries the name from one callback to the
// other.
struct FrameVisit {
    ProMdl model;
    const std::string* prefix;
    std::string pendingName;
    std::vector<std::pair<ProCsys, std::string>> kept;
};

ProError FrameFilter(ProCsys csys, ProAppData data) {
    auto* visit = static_cast<FrameVisit*>(data);
    ProGeomitem item{};
    if (ProCsysToGeomitem(visit->model, csys, &item) != PRO_TK_NO_ERROR)
        return PRO_TK_CONTINUE;
    ProName name{};
    if (ProModelitemNameGet(&item, name) != PRO_TK_NO_ERROR)
        return PRO_TK_CONTINUE;
    std::string text = toLocal(name);
    // The text may stand anywhere in the name: with AB both AB1 and X_AB1 are kept. An empty
    // prefix keeps each coordinate system whose name can be read.
    if (text.find(*visit->prefix) == std::string::npos)
        return PRO_TK_CONTINUE;
    visit->pendingName = std::move(text);
    return PRO_TK_NO_ERROR;
}

ProError FrameCollector(ProCsys csys, ProError, ProAppData data) {
    auto* visit = static_cast<FrameVisit*>(data);
    // The visit calls this straight after the filter has accepted the same coordinate system, so
    // pendingName belongs to csys and need not be read twice.
    visit->kept.emplace_back(csys, std::move(visit->pendingName));
    return PRO_TK_NO_ERROR;
}

}  // namespace

void XMLExporter::ExportFrames(ProMdl model) {
    if (!exportFrames)
        return;
    FrameVisit visit{model, &framePrefix, std::string(), {}};
    ProError status = ProSolidCsysVisit(model, FrameCollector, FrameFilter, &visit);
    // A failed visit leaves the frames out instead of ending the export, and without a match no
    // empty element is written.
    if ((status != PRO_TK_NO_ERROR && status != PRO_TK_E_NOT_FOUND) || visit.kept.empty())
        return;
    writer->WriteStartTag(mbixml::FRAMES);
    for (const auto& [csys, name] : visit.kept)
        ExportFrame(csys, name);
    writer->WriteEndTag(mbixml::FRAMES);
}

void XMLExporter::ExportFrame(ProCsys csys, const std::string& name) {
    ProGeomitemdata* data = nullptr;
    if (ProCsysDataGet(csys, &data) != PRO_TK_NO_ERROR || data == nullptr)
        return;
    ProMatrix m{};
    int id = 0;
    ProCsysdata* csysData = data->p_csys_data;
    // The matrix and the id are obtained before the start tag, so a frame that cannot be read
    // leaves no trace in the XML. The frame's axes and origin fill the rows in the layout
    // ExportTransform expects.
    if (csysData != nullptr &&
        ProMatrixInit(csysData->x_vector, csysData->y_vector, csysData->z_vector, csysData->origin, m) ==
            PRO_TK_NO_ERROR &&
        ProCsysIdGet(csys, &id) == PRO_TK_NO_ERROR) {
        writer->OpenStartTag(mbixml::FRAME);
        writer->WriteStringAttribute("name", name);
        writer->WriteIntAttribute("uid", id);
        writer->CloseStartTag();
        ExportTransform(m);
        writer->WriteEndTag(mbixml::FRAME);
    }
    // Reached with or without a written frame, because the data was allocated by the toolkit
    // either way.
    ProGeomitemdataFree(&data);
}
