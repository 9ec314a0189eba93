/*
 * Places a shared model with a rotation, translation and scale, copying the arrays and the
 * optional visual record during construction.
 */
#include "vyr_toolkit/CadModelRef.h"

#include "CadValues.h"
#include "vyr_toolkit/CadFaults.h"
#include "vyr_toolkit/CadModel.h"

namespace vyr_toolkit {

CadModelRef::CadModelRef(const std::string& name, const std::string& path,
                         const boost::shared_ptr<CadModel>& model, const double* rotation,
                         const double* translation, double scale, bool flexible, bool fixed,
                         const vyrt_vis_mat_prop* visual)
    : name(name), path(path), scale(scale), isFlexible(flexible), isFixed(fixed), model_(model) {
    CadFaults::enter("CadModelRef");
    // CadModel's containment search dereferences the placed model without a check, so a reference
    // must not exist without one.
    if (!model_)
        throw std::invalid_argument("a model reference needs a model");
    copyValues(this->rotation, rotation, 9, "rotation");
    copyValues(this->translation, translation, 3, "translation");
    hasVisual = copyVisual(this->visual, visual);
}

CadModelRef::~CadModelRef() = default;

boost::shared_ptr<CadModel> CadModelRef::getCadModel() const {
    // The call is counted and can throw when a fault is scheduled under this name.
    CadFaults::enter("CadModelRef::getCadModel");
    return model_;
}

}  // namespace vyr_toolkit
