#pragma once

#include <boost/shared_ptr.hpp>
#include <cstddef>
#include <string>
#include <vector>

#include "vyr_toolkit/FrameRef.h"
#include "vyr_toolkit/LiveCounter.h"
#include "vyr_toolkit/MBBase.h"
#include "vyr_toolkit/Primitive.h"
#include "vyr_toolkit/VyrtTypes.h"

namespace vyr_toolkit {

class MBModel;

// A joint between a base node and a follower node, with a base and a follower frame and an ordered
// list of primitives. Its type starts unknown and its status empty.
class VYR_TOOLKIT_API Joint : public MBBase {
  public:
    ~Joint() override;
    // Makes the base and follower frames at `position` with z along `axis`, numbered by the model.
    Joint(const boost::shared_ptr<MBModel>& model, const boost::shared_ptr<MBBase>& base,
          const boost::shared_ptr<MBBase>& follower, const double* position, const double* axis,
          VyrtLengthUnit unit, const std::string& name);

    // A new joint that the caller owns, or null when base or follower is missing or both are one node.
    static Joint* mbCreateWeldJoint(const boost::shared_ptr<MBModel>& model,
                                    const boost::shared_ptr<MBBase>& base,
                                    const boost::shared_ptr<MBBase>& follower, const double* position,
                                    const double* axis, VyrtLengthUnit unit, const std::string& name);
    static Joint* mbCreateSixDOFJoint(const boost::shared_ptr<MBModel>& model,
                                      const boost::shared_ptr<MBBase>& base,
                                      const boost::shared_ptr<MBBase>& follower, const double* position,
                                      const double* axis, VyrtLengthUnit unit, const std::string& name);

    void addPrimitive(const boost::shared_ptr<Primitive>& primitive);
    void addPrimitive(VyrtPrimType type, const double* axis, const std::string& refFrame);
    std::size_t getPrimitiveCount() const;
    // Primitives count from 0; an index outside them throws std::out_of_range.
    boost::shared_ptr<const Primitive> getPrimitiveAt(std::size_t index) const;

    // Reads the type from its text name.
    void setType(std::string typeName);
    void setStatus(const std::string& status);
    std::string getTypeName() const;
    // Sets the type and adds the primitives of a massless connector of that type: the first axis (in
    // the first frame) and, for two-axis types, the second.
    void addMassLessConnectorPrims(VyrtJointType type, const double* vector1, const std::string& frame1,
                                   const double* vector2, const std::string& frame2);

    boost::shared_ptr<FrameRef> getBaseFrame() const;
    boost::shared_ptr<FrameRef> getFollowerFrame() const;
    boost::shared_ptr<MBBase> getBase() const;
    boost::shared_ptr<MBBase> getFollower() const;

    // Used when a model is read back: base and follower and their frames as they were written.
    Joint(const std::string& name, const boost::shared_ptr<MBBase>& base,
          const boost::shared_ptr<MBBase>& follower, const boost::shared_ptr<FrameRef>& baseFrame,
          const boost::shared_ptr<FrameRef>& followerFrame);

    VyrtJointType type;
    std::string status;

  private:
    boost::shared_ptr<MBBase> base_;
    boost::shared_ptr<MBBase> follower_;
    boost::shared_ptr<FrameRef> baseFrame_;
    boost::shared_ptr<FrameRef> followerFrame_;
    std::vector<boost::shared_ptr<Primitive>> primitives_;
    LiveCounter counter_{"Joint"};
};

}  // namespace vyr_toolkit
