/*
 * Turns a toolkit model into what the export holds about it: a model record with mass, inertia and
 * appearance, an STL file, and the coordinate systems chosen by a name prefix. CreateModel comes
 * first, because WriteStlFile and AddCoordinateSystems attach their results to an existing model
 * handle. The path and transform helpers work on plain toolkit values and keep no state. The
 * readers return false on a toolkit failure and hand their result back through a reference, so a
 * caller must test the return value before using it.
 */
#include <cmath>

#include "BuildVariant.h"
#include "DirectoryGuard.h"
#include "GeometryFileName.h"
#include "ToolkitText.h"
#include "XMLTranslatorWalk.h"
#include "mbixml.h"

namespace proe2mb::translator {

// The comma after the last id matters when keys are compared by their beginning: "1," does not
// begin "12,", while a bare "1" would begin "12".
std::string PathKey(const ProAsmcomppath& path) {
    std::string key;
    for (int i = 0; i < path.table_num; ++i)
        key += std::to_string(path.comp_id_table[i]) + ",";
    return key;
}

std::string PathText(const ProAsmcomppath& path) {
    std::string text;
    for (int i = 0; i < path.table_num; ++i)
        text += (i ? "/" : "") + std::to_string(path.comp_id_table[i]);
    return text;
}

// The depth is checked before the write, since the id table has a fixed size; a refused id leaves
// the path as it was.
bool PushId(ProAsmcomppath& path, int id) {
    if (path.table_num < 0 || path.table_num >= PRO_MAX_ASSEM_LEVEL)
        return false;
    path.comp_id_table[path.table_num++] = id;
    return true;
}

// For a component at 3/2 and a selection path of 7, the last id is dropped to give 3, and 7 is
// appended to give 3/7. An empty component path has nothing to drop, so the result is the
// selection path alone.
ProAsmcomppath ReferencePath(const ProAsmcomppath& componentPath, const ProAsmcomppath& selectionPath) {
    ProAsmcomppath path = componentPath;
    if (path.table_num > 0)
        --path.table_num;
    for (int i = 0; i < selectionPath.table_num; ++i)
        PushId(path, selectionPath.comp_id_table[i]);
    return path;
}

bool TransformScale(const ProMatrix m, double& scale) {
    double lengths[3];
    // An axis is a column of the upper 3x3 block, so the row index runs inside the sum.
    for (int c = 0; c < 3; ++c)
        lengths[c] = std::sqrt(m[0][c] * m[0][c] + m[1][c] * m[1][c] + m[2][c] * m[2][c]);
    scale = lengths[0];
    // Written as a negated comparison so that NaN is refused along with zero.
    if (!(scale > 0))
        return false;
    // The tolerance is relative to the first length, so a scale of 0.001 is judged as strictly as
    // a scale of 1000. The scale is already set when this returns false.
    for (int c = 1; c < 3; ++c)
        if (std::fabs(lengths[c] - scale) > mbixml::RELATIVE_TOL * scale)
            return false;
    return true;
}

// The path is taken by value because the toolkit call wants a pointer to a path it may change.
// Unlike TransformScale, this does not compare the three axes.
bool FullPathScale(ProAsmcomppath path, double& scale) {
    ProMatrix m{};
    if (ProAsmcomppathTrfGet(&path, PRO_B_TRUE, m) != PRO_TK_NO_ERROR)
        return false;
    scale = std::sqrt(m[0][0] * m[0][0] + m[1][0] * m[1][0] + m[2][0] * m[2][0]);
    return true;
}

// This is not a template, so the branch that if constexpr discards is still compiled: both name
// calls must be declared in every build.
bool ModelName(ProMdl model, std::string& name) {
    if constexpr (build::olderCalls) {
        ProName text{};
        if (ProMdlNameGet(model, text) != PRO_TK_NO_ERROR)
            return false;
        name = toLocal(text);
    } else {
        ProMdlName text{};
        if (ProMdlMdlnameGet(model, text) != PRO_TK_NO_ERROR)
            return false;
        name = toLocal(text);
    }
    return true;
}

int ModelType(ProMdl model) {
    ProMdlType type = PRO_MDL_UNUSED;
    if (ProMdlTypeGet(model, &type) != PRO_TK_NO_ERROR)
        return -1;
    return type;
}

bool VisualRecord(ProMdl model, vyrt_vis_mat_prop& visual) {
    if constexpr (build::olderCalls) {
        Pro_surf_props old{};
        // This older call signals success with 1, unlike the ProError calls, where success is
        // PRO_TK_NO_ERROR.
        if (prodb_get_surface_props(model, PRODB_SURFACE_PROPS_APPEARANCE, 0, 0, &old) != 1)
            return false;
        // The record is filled by position, so the order must match the struct's fields. The last
        // one, reflection, is set to 0.0 here because this branch takes no such value from the old
        // properties.
        visual =
            vyrt_vis_mat_prop{old.color_rgb[0], old.color_rgb[1], old.color_rgb[2], old.ambient, old.diffuse,
                              old.highlite,     old.shininess,    old.transparency, 0.0};
    } else {
        ProModelitem item{};
        ProSurfaceAppearanceProps props{};
        if (ProMdlToModelitem(model, &item) != PRO_TK_NO_ERROR ||
            ProSurfaceSideAppearancepropsGet(&item, 0, &props) != PRO_TK_NO_ERROR)
            return false;
        visual = vyrt_vis_mat_prop{props.color_rgb[0], props.color_rgb[1], props.color_rgb[2],
                                   props.ambient,      props.diffuse,      props.highlite,
                                   props.shininess,    props.transparency, props.reflection};
    }
    return true;
}

// Returns an empty handle when the name or the mass properties cannot be read or the record cannot
// be created. Unreadable units and a lack of appearance do not stop it.
OwnedHandle CreateModel(ProMdl model, const ComponentCallbackData& data) {
    std::string name;
    if (!ModelName(model, name))
        return OwnedHandle();
    // Masses in the root's mass unit: the model's own unit may differ from it.
    double modelMassFactor = data.massFactor;
    ModelUnitItems units;
    if (ReadModelUnits(model, units) && data.rootUnits.read)
        modelMassFactor *= UnitFactor(units.mass) / UnitFactor(data.rootUnits.mass);
    ProMassProperty mass{};
    if (ProSolidMassPropertyGet(model, nullptr, &mass) != PRO_TK_NO_ERROR)
        return OwnedHandle();
    const double f = data.lengthFactor;
    const auto& t = mass.cg_inertia_tensor;
    // Six values stand for the symmetric tensor, in the order xx, yy, zz, xy, zx, yz.
    double inertia[6] = {t[0][0], t[1][1], t[2][2], t[0][1], t[2][0], t[1][2]};
    // Inertia is mass times length squared, hence the mass factor once and the length factor
    // twice; below, area takes f squared and volume f cubed.
    for (double& value : inertia)
        value *= modelMassFactor * f * f;
    double centre[3];
    for (int c = 0; c < 3; ++c)
        centre[c] = mass.center_of_gravity[c] * f;
    vyrt_vis_mat_prop visual{};
    const bool hasVisual = VisualRecord(model, visual);
    OwnedHandle handle;
    if (vyrt_create_cadmodel(handle.out(), name.c_str(), mass.mass * modelMassFactor, inertia, centre,
                             mass.volume * f * f * f, mass.surface_area * f * f, "",
                             hasVisual ? &visual : nullptr) != VYRT_NO_ERROR)
        handle.reset();
    return handle;
}

// True means that the file was written and its name stored in the model record. The name is stored
// without the folder.
bool WriteStlFile(ProMdl model, vyrt_handle modelHandle, const std::string& folder, double scale,
                  const std::wstring& messageFile) {
    std::string name;
    if (!ModelName(model, name))
        return false;
    // The suffix keeps a part and an assembly of the same name in separate files. A type that
    // cannot be read gives -1 and so takes the assembly suffix.
    const std::string fileName =
        ReplaceFileNameCharacters(name) + (ModelType(model) == PRO_MDL_PART ? "_prt.stl" : "_asm.stl");
    ProMatrix transform{};
    // The scale goes on the diagonal and the last element stays 1, so the export scales about the
    // origin without moving anything.
    transform[0][0] = transform[1][1] = transform[2][2] = scale;
    transform[3][3] = 1.0;
    const std::wstring wideName = toWide(fileName);
    bool written = false;
    {
        // The guard lives only in this block, so it is gone before the message is shown or the
        // file name is stored.
        DirectoryGuard directory;
        // Creo writes into its working directory: a folder it cannot enter would put the file
        // where the model does not say it is.
        const bool inFolder =
            directory.saved() &&
            (folder.empty() || ProDirectoryChange(toWide(folder).c_str()) == PRO_TK_NO_ERROR);
        struct Attempt {
            double quality[3];
            int flags;
        } attempts[] = {{{0, 0.5, 0}, 56}, {{2, 0.5, 1}, 56}, {{2, 0.5, 1}, 0}};
        // The settings are tried in order until one export succeeds; the last keeps the quality of
        // the second but clears the flags.
        for (Attempt& attempt : attempts) {
            if (!inFolder)
                break;
            if (ProIntfSliceFileWithOptionsMdlnameExport(model, wideName.c_str(), PRO_INTF_EXPORT_STL,
                                                         attempt.quality, attempt.flags, transform,
                                                         nullptr) == PRO_TK_NO_ERROR) {
                written = true;
                break;
            }
        }
    }
    if (!written) {
        ProMessageDisplay(messageFile.c_str(), "Dorvantrelle STLFailWarn %0s", name.c_str());
        return false;
    }
    return vyrt_cadmodel_setfilename(modelHandle, fileName.c_str()) == VYRT_NO_ERROR;
}

namespace {

// Borrowed pointers only: the struct lives on the stack of AddCoordinateSystems for the length of
// the visit.
struct FrameVisit {
    vyrt_handle modelHandle;
    ProMdl model;
    const std::string* prefix;
};

// Returns PRO_TK_NO_ERROR even when a frame is skipped, because another value would end the visit
// and lose the frames after it.
ProError AddFrame(ProCsys csys, ProError, ProAppData appData) {
    const auto& visit = *static_cast<FrameVisit*>(appData);
    ProGeomitem item{};
    ProName name{};
    if (ProCsysToGeomitem(visit.model, csys, &item) != PRO_TK_NO_ERROR ||
        ProModelitemNameGet(&item, name) != PRO_TK_NO_ERROR)
        return PRO_TK_NO_ERROR;
    const std::string text = toLocal(name);
    // A name shorter than the prefix compares unequal and is skipped; an empty prefix accepts
    // every name.
    if (text.compare(0, visit.prefix->size(), *visit.prefix) != 0)
        return PRO_TK_NO_ERROR;
    ProGeomitemdata* data = nullptr;
    int id = 0;
    if (ProCsysDataGet(csys, &data) != PRO_TK_NO_ERROR || data == nullptr)
        return PRO_TK_NO_ERROR;
    const ProCsysdata* frame = data->p_csys_data;
    if (frame != nullptr && ProCsysIdGet(csys, &id) == PRO_TK_NO_ERROR) {
        double axes[9];
        // The nine values are the x, y and z vectors one after another, so y starts at index 3 and
        // z at index 6.
        for (int c = 0; c < 3; ++c) {
            axes[c] = frame->x_vector[c];
            axes[3 + c] = frame->y_vector[c];
            axes[6 + c] = frame->z_vector[c];
        }
        const std::string secondName = std::to_string(id) + "(USERADDED)";
        OwnedHandle cs;
        if (vyrt_create_cadcs(cs.out(), text.c_str(), secondName.c_str(), axes, frame->origin) ==
            VYRT_NO_ERROR)
            vyrt_add_cadcs(visit.modelHandle, cs.get());
    }
    // Reached whether or not the frame was added, so the data obtained above is released on both
    // ways.
    ProGeomitemdataFree(&data);
    return PRO_TK_NO_ERROR;
}

}  // namespace

void AddCoordinateSystems(vyrt_handle modelHandle, ProMdl model, const ComponentCallbackData& data) {
    if (data.settings == nullptr || !data.settings->exportFrames)
        return;
    FrameVisit visit{modelHandle, model, &data.settings->framePrefix};
    ProSolidCsysVisit(model, AddFrame, nullptr, &visit);
}

}  // namespace proe2mb::translator
