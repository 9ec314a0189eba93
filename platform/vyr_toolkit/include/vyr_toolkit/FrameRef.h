#pragma once

#include <boost/shared_ptr.hpp>
#include <string>

#include "vyr_toolkit/Frame.h"
#include "vyr_toolkit/LiveCounter.h"
#include "vyr_toolkit/MBBase.h"

namespace vyr_toolkit {

// A reference to a frame (a port, or a joint's base or follower frame). It has no name of its own: it
// answers the referenced frame's name.
class VYR_TOOLKIT_API FrameRef : public MBBase {
  public:
    ~FrameRef() override;
    explicit FrameRef(const boost::shared_ptr<Frame>& frame);

    std::string getName() const override;
    boost::shared_ptr<Frame> getFrame() const;
    void setFrame(const boost::shared_ptr<Frame>& frame);

  private:
    boost::shared_ptr<Frame> frame_;
    LiveCounter counter_{"FrameRef"};
};

}  // namespace vyr_toolkit
