/*
 * Ties a named model node to the frame at which it is grounded, sharing ownership of that frame.
 */
#pragma once

#include <boost/shared_ptr.hpp>
#include <string>

#include "vyr_toolkit/Frame.h"
#include "vyr_toolkit/LiveCounter.h"
#include "vyr_toolkit/MBBase.h"

namespace vyr_toolkit {

// A named ground fixed at a frame.
class VYR_TOOLKIT_API Ground : public MBBase {
  public:
    ~Ground() override;
    Ground(const std::string& name, const boost::shared_ptr<Frame>& frame);
    boost::shared_ptr<Frame> getFrame() const;

  private:
    // Shared, so the frame outlives any other holder letting go.
    boost::shared_ptr<Frame> frame_;
    LiveCounter counter_{"Ground"};
};

}  // namespace vyr_toolkit
