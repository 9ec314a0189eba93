/*
 * Answers two appearance queries by copying the colours and finish values stored on a model into
 * the caller's structure. The first takes a model item and reports a ProError. The second takes a
 * model handle with an optional component id and reports 1 or 0. Both enter the session before
 * checking arguments, so a call with bad input is counted as well.
 */
#include "Internal.h"

using namespace creo;
using namespace creo::detail;

CREO_TOOLKIT_API ProError ProSurfaceSideAppearancepropsGet(ProModelitem* item, int side,
                                                           ProSurfaceAppearanceProps* props) {
    // The key is built before the arguments are checked, so it has to cope with a null item or
    // unknown owner, giving an empty name.
    CREO_ENTER("ProSurfaceSideAppearancepropsGet", [&] {
        Model* model = item ? session->model(item->owner) : nullptr;
        return model ? model->narrowName() : std::string();
    }());
    Model* model = item ? session->model(item->owner) : nullptr;
    if (model == nullptr || props == nullptr || side < 0 || side > 1)
        return PRO_TK_BAD_INPUTS;
    // A model without an appearance is valid input with nothing to report, and props stays
    // untouched.
    if (!model->appearance)
        return PRO_TK_E_NOT_FOUND;
    const Appearance& a = *model->appearance;
    props->ambient = a.ambient;
    props->diffuse = a.diffuse;
    props->highlite = a.highlight;
    props->shininess = a.shininess;
    props->transparency = a.transparency;
    props->reflection = a.reflection;
    for (int c = 0; c < 3; ++c) {
        props->color_rgb[c] = a.color[c];
        props->highlight_color[c] = a.highlightColor[c];
    }
    return PRO_TK_NO_ERROR;
}

CREO_TOOLKIT_API int prodb_get_surface_props(ProMdl handle, int code, int componentId, int side,
                                             Pro_surf_props* props) {
    Session* session = Session::current();
    if (session == nullptr)
        return 0;
    Model* model = session->model(handle);
    static const CallSlot callSlot("prodb_get_surface_props");
    // Entry is spelled out here because a failure must come back as 0, not as a ProError.
    // Component 12 of model BASE gets the key "BASE:12".
    if (session->enter(callSlot, [&]() -> std::string {
            if (model == nullptr)
                return std::string();
            return componentId != 0 ? model->narrowName() + ":" + std::to_string(componentId)
                                    : model->narrowName();
        }) != PRO_TK_NO_ERROR)
        return 0;
    if (model == nullptr || props == nullptr || code != PRODB_SURFACE_PROPS_APPEARANCE || side != 0)
        return 0;
    // Id 0 means the model itself; any other id is looked up among this model's own features, one
    // level deep.
    if (componentId != 0) {
        Component* component = model->findFeature(componentId);
        if (component == nullptr || component->model == nullptr)
            return 0;
        model = component->model;
    }
    if (!model->appearance)
        return 0;
    const Appearance& a = *model->appearance;
    props->ambient = a.ambient;
    props->diffuse = a.diffuse;
    props->highlite = a.highlight;
    props->shininess = a.shininess;
    props->transparency = a.transparency;
    for (int c = 0; c < 3; ++c) {
        props->color_rgb[c] = a.color[c];
        props->highlight_color[c] = a.highlightColor[c];
    }
    return 1;
}
