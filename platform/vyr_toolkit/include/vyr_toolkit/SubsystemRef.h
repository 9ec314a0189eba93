#pragma once

#include <boost/shared_ptr.hpp>
#include <string>

#include "vyr_toolkit/LiveCounter.h"
#include "vyr_toolkit/MBBase.h"
#include "vyr_toolkit/Subsystem.h"
#include "vyr_toolkit/Transform.h"

namespace vyr_toolkit {

// A named, placed reference by which one subsystem is placed inside another.
class VYR_TOOLKIT_API SubsystemRef : public MBBase, public Transform {
  public:
    ~SubsystemRef() override;
    SubsystemRef(const std::string& name, const boost::shared_ptr<Subsystem>& subsystem,
                 const double* rotation, const double* translation, double scale);
    // Placed at the identity.
    SubsystemRef(const std::string& name, const boost::shared_ptr<Subsystem>& subsystem);
    boost::shared_ptr<Subsystem> getSubsystem() const;

  private:
    boost::shared_ptr<Subsystem> subsystem_;
    LiveCounter counter_{"SubsystemRef"};
};

}  // namespace vyr_toolkit
