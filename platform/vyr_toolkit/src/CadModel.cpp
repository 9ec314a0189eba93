/*
 * Stores a model's own values and the references, constraints and coordinate systems added to it.
 * These are held by shared pointers, so a circle of models would never be freed. Before a
 * reference or constraint is stored, the add methods therefore search the models it leads to for
 * this one and throw if they find it.
 */
#include "vyr_toolkit/CadModel.h"

#include <set>

#include "CadValues.h"
#include "vyr_toolkit/CadCS.h"
#include "vyr_toolkit/CadFaults.h"
#include "vyr_toolkit/CadModelRef.h"
#include "vyr_toolkit/Constrain.h"

namespace vyr_toolkit {
namespace {

// Depth-first search along the model references. The seen set is shared by all branches, so a
// model placed many times is searched once.
bool reaches(const CadModel* from, const CadModel* target, std::set<const CadModel*>& seen) {
    if (from == target)
        return true;
    // An earlier visit has either found nothing or is still running further up, so false loses no
    // result.
    if (!seen.insert(from).second)
        return false;
    for (const auto& ref : from->getCadModelRefs())
        if (reaches(ref->placedModel().get(), target, seen))
            return true;
    return false;
}

bool sideReaches(const Constrain::Side& side, const CadModel* target) {
    for (const auto& ref : side.refs)
        if (ref->placedModel()->contains(target))
            return true;
    return false;
}

}  // namespace

CadModel::CadModel(const std::string& name, double mass, const double* inertia, const double* centerOfMass,
                   double volume, double area, const std::string& geomFileName,
                   const vyrt_vis_mat_prop* visual)
    : name(name), mass(mass), volume(volume), area(area), geomFileName(geomFileName) {
    CadFaults::enter("CadModel");
    copyValues(this->inertia, inertia, 6, "inertia");
    copyValues(this->centerOfMass, centerOfMass, 3, "centre of mass");
    hasVisual = copyVisual(this->visual, visual);
}

CadModel::~CadModel() = default;

void CadModel::addCadModelRef(const boost::shared_ptr<CadModelRef>& ref) {
    CadFaults::enter("CadModel::addCadModelRef");
    if (!ref)
        throw std::invalid_argument("no model reference to add");
    // If A already holds B, adding a reference to A into B finds B inside A and throws. A model
    // also contains itself, which catches a direct self-reference.
    if (ref->placedModel()->contains(this))
        throw std::invalid_argument("model \"" + name + "\" cannot contain itself");
    refs_.push_back(ref);
}

void CadModel::addConstrain(const boost::shared_ptr<Constrain>& constrain) {
    CadFaults::enter("CadModel::addConstrain");
    if (!constrain)
        throw std::invalid_argument("no constraint to add");
    // The sides hold model references too, so a constraint could close the same kind of circle.
    if (sideReaches(constrain->side1, this) || sideReaches(constrain->side2, this))
        throw std::invalid_argument("a constraint of model \"" + name +
                                    "\" cannot refer to the model itself");
    constrains_.push_back(constrain);
}

void CadModel::addCS(const boost::shared_ptr<CadCS>& cs) {
    CadFaults::enter("CadModel::addCS");
    if (!cs)
        throw std::invalid_argument("no coordinate system to add");
    css_.push_back(cs);
}

void CadModel::setGeomFileName(const std::string& fileName) {
    CadFaults::enter("CadModel::setGeomFileName");
    geomFileName = fileName;
}

bool CadModel::contains(const CadModel* model) const {
    std::set<const CadModel*> seen;
    return reaches(this, model, seen);
}

}  // namespace vyr_toolkit
