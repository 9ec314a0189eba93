#pragma once

#include <boost/shared_ptr.hpp>
#include <string>
#include <vector>

#include "vyr_toolkit/LiveCounter.h"
#include "vyr_toolkit/ToolkitApi.h"
#include "vyr_toolkit/VyrtVisMatProp.h"

namespace vyr_toolkit {

class CadCS;
class CadModelRef;
class Constrain;

// A part or assembly of the CAD system with its mass properties, its instances, constraints and
// coordinate systems.
class VYR_TOOLKIT_API CadModel {
  public:
    // `inertia`: xx, yy, zz, xy, zx, yz; `centerOfMass`: three values; `visual` may be null.
    CadModel(const std::string& name, double mass, const double* inertia, const double* centerOfMass,
             double volume, double area, const std::string& geomFileName, const vyrt_vis_mat_prop* visual);
    virtual ~CadModel();

    // Each keeps the object. A reference or constraint that would place this model inside itself
    // is refused with std::invalid_argument: the tree could then be neither freed nor written.
    void addCadModelRef(const boost::shared_ptr<CadModelRef>& ref);
    void addConstrain(const boost::shared_ptr<Constrain>& constrain);
    void addCS(const boost::shared_ptr<CadCS>& cs);
    void setGeomFileName(const std::string& fileName);

    const std::vector<boost::shared_ptr<CadModelRef>>& getCadModelRefs() const { return refs_; }
    const std::vector<boost::shared_ptr<Constrain>>& getConstrains() const { return constrains_; }
    const std::vector<boost::shared_ptr<CadCS>>& getCSs() const { return css_; }

    // Whether `model` is this model or lies below one of its instances.
    bool contains(const CadModel* model) const;

    std::string name;
    double mass;
    double inertia[6];
    double centerOfMass[3];
    double volume;
    double area;
    std::string geomFileName;
    bool hasVisual;
    vyrt_vis_mat_prop visual;

  private:
    std::vector<boost::shared_ptr<CadModelRef>> refs_;
    std::vector<boost::shared_ptr<Constrain>> constrains_;
    std::vector<boost::shared_ptr<CadCS>> css_;
    LiveCounter counter_{"CadModel"};
};

}  // namespace vyr_toolkit
