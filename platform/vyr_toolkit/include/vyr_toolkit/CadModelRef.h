#pragma once

#include <boost/shared_ptr.hpp>
#include <string>

#include "vyr_toolkit/LiveCounter.h"
#include "vyr_toolkit/ToolkitApi.h"
#include "vyr_toolkit/VyrtVisMatProp.h"

namespace vyr_toolkit {

class CadModel;

// One placement of a model inside its parent model: an instance.
class VYR_TOOLKIT_API CadModelRef {
  public:
    // `rotation`: 3 x 3, row by row; `translation`: three values. The reference keeps the model.
    // A flexible instance is solved as its own bodies; a fixed one is tied to its parent.
    CadModelRef(const std::string& name, const std::string& path, const boost::shared_ptr<CadModel>& model,
                const double* rotation, const double* translation, double scale, bool flexible, bool fixed,
                const vyrt_vis_mat_prop* visual);
    virtual ~CadModelRef();

    boost::shared_ptr<CadModel> getCadModel() const;
    // The same model, for the toolkit's own walks (no failure on demand).
    const boost::shared_ptr<CadModel>& placedModel() const { return model_; }

    std::string name;
    std::string path;
    double rotation[9];
    double translation[3];
    double scale;
    bool isFlexible;
    bool isFixed;
    bool hasVisual;
    vyrt_vis_mat_prop visual;

  private:
    boost::shared_ptr<CadModel> model_;
    LiveCounter counter_{"CadModelRef"};
};

}  // namespace vyr_toolkit
