#pragma once

#include <boost/shared_ptr.hpp>
#include <string>
#include <vector>

#include "vyr_toolkit/LiveCounter.h"
#include "vyr_toolkit/ToolkitApi.h"

namespace vyr_toolkit {

class CadModel;
class CadModelRef;

// An assembly component as a constraint sees it: the chain of instances from the model whose
// constraint it is down to the component, outermost first.
class VYR_TOOLKIT_API AssemComp {
  public:
    AssemComp();
    virtual ~AssemComp();

    void addCadModelRef(const boost::shared_ptr<CadModelRef>& ref);
    const std::vector<boost::shared_ptr<CadModelRef>>& getCadModelRefs() const { return refs_; }

    // The component named by an instance path below `model`: "12/7" is the instance with path "12"
    // among the model's references, then the one with path "12/7" among that instance's model's
    // references. Throws std::invalid_argument when the text is empty or names no such chain.
    static boost::shared_ptr<AssemComp> createAssemComp(const std::string& text,
                                                        const boost::shared_ptr<CadModel>& model);

  private:
    std::vector<boost::shared_ptr<CadModelRef>> refs_;
    LiveCounter counter_{"AssemComp"};
};

}  // namespace vyr_toolkit
