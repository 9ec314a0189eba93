/*
 * Visits the features of a solid through callbacks and answers questions about single features.
 * The getters resolve the feature through the session and check it and the output pointer before
 * writing, so a refused call leaves the output as it was.
 */
#include "Internal.h"

using namespace creo;
using namespace creo::detail;

CREO_TOOLKIT_API ProError ProSolidFeatVisit(ProSolid solid, ProFeatureVisitAction action,
                                            ProFeatureFilterAction filter, ProAppData data) {
    CREO_ENTER("ProSolidFeatVisit", [&] {
        Model* model = session->model(solid);
        return model ? model->narrowName() : std::string();
    }());
    Model* model = session->model(solid);
    if (model == nullptr || action == nullptr)
        return PRO_TK_BAD_INPUTS;
    // By index, so that an action may visit this or any other model again.
    const std::size_t count = model->features().size();
    // The count is taken before the loop, so features an action adds are not visited in this pass.
    for (std::size_t i = 0; i < count; ++i) {
        ProFeature feature{PRO_FEATURE, model->features()[i].id, solid};
        if (filter != nullptr) {
            ProError status = filter(&feature, data);
            // From the filter, PRO_TK_CONTINUE skips just this feature, while another error ends
            // the visit and becomes its result.
            if (status == PRO_TK_CONTINUE)
                continue;
            if (status != PRO_TK_NO_ERROR)
                return status;
        }
        // The action has no skipping status: whatever it returns other than PRO_TK_NO_ERROR,
        // PRO_TK_CONTINUE included, stops the visit and goes back to the caller.
        ProError status = action(&feature, PRO_TK_NO_ERROR, data);
        if (status != PRO_TK_NO_ERROR)
            return status;
    }
    return PRO_TK_NO_ERROR;
}

CREO_TOOLKIT_API ProError ProFeatureTypeGet(ProFeature* feature, ProFeattype* type) {
    CREO_ENTER("ProFeatureTypeGet", componentKey(feature));
    Component* found = featureOf(*session, feature);
    if (found == nullptr || type == nullptr)
        return PRO_TK_BAD_INPUTS;
    *type = static_cast<ProFeattype>(found->featureType);
    return PRO_TK_NO_ERROR;
}

CREO_TOOLKIT_API ProError ProFeatureStatusGet(ProFeature* feature, ProFeatStatus* status) {
    CREO_ENTER("ProFeatureStatusGet", componentKey(feature));
    Component* found = featureOf(*session, feature);
    if (found == nullptr || status == nullptr)
        return PRO_TK_BAD_INPUTS;
    *status = static_cast<ProFeatStatus>(found->status);
    return PRO_TK_NO_ERROR;
}

CREO_TOOLKIT_API ProError ProFeatureVisibilityGet(ProFeature* feature, ProBoolean* visible) {
    CREO_ENTER("ProFeatureVisibilityGet", componentKey(feature));
    Component* found = featureOf(*session, feature);
    if (found == nullptr || visible == nullptr)
        return PRO_TK_BAD_INPUTS;
    *visible = found->visible ? PRO_B_TRUE : PRO_B_FALSE;
    return PRO_TK_NO_ERROR;
}
