#pragma once

#include <boost/shared_ptr.hpp>
#include <string>

#include "vyr_toolkit/LiveCounter.h"
#include "vyr_toolkit/ToolkitApi.h"

namespace vyr_toolkit {

// The base of every model node: a name, a node identifier and an optional parent, which the node keeps
// alive.
class VYR_TOOLKIT_API MBBase {
  public:
    MBBase();
    explicit MBBase(const std::string& name);
    virtual ~MBBase();

    virtual std::string getName() const;
    virtual void setName(const std::string& name);
    virtual void setNodeID(const std::string& id);
    const std::string& getNodeID() const;
    // Throws std::invalid_argument when the node would become its own ancestor.
    void setParent(const boost::shared_ptr<MBBase>& parent);
    boost::shared_ptr<MBBase> getParent() const;

  protected:
    std::string name_;

  private:
    std::string nodeId_;
    boost::shared_ptr<MBBase> parent_;
    LiveCounter counter_{"MBBase"};
};

}  // namespace vyr_toolkit
