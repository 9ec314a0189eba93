#pragma once

#include <boost/shared_ptr.hpp>
#include <cstddef>
#include <string>
#include <vector>

#include "vyr_toolkit/BodyRef.h"
#include "vyr_toolkit/Frame.h"
#include "vyr_toolkit/FrameRef.h"
#include "vyr_toolkit/Ground.h"
#include "vyr_toolkit/Joint.h"
#include "vyr_toolkit/LiveCounter.h"
#include "vyr_toolkit/MBBase.h"
#include "vyr_toolkit/VyrtTypes.h"

namespace vyr_toolkit {

class SubsystemRef;

// One level of a model's tree: body references, ports, grounds, joints and references to other
// subsystems (each list ordered, elements shared), a root body reference, centre-of-gravity and origin
// frames, and a rigid flag. Element indices count from 0; an index outside a list throws
// std::out_of_range.
class VYR_TOOLKIT_API Subsystem : public MBBase {
  public:
    ~Subsystem() override;
    explicit Subsystem(const std::string& name);

    // The subsystem behind a node, sharing the node's ownership; null when the node is not a subsystem.
    static boost::shared_ptr<Subsystem> dynamiccast(const boost::shared_ptr<MBBase>& node);

    void addBodyRef(const boost::shared_ptr<BodyRef>& bodyRef);
    std::size_t getBodyRefCount() const;
    boost::shared_ptr<BodyRef> getBodyRefAt(std::size_t index) const;

    void addPort(const boost::shared_ptr<FrameRef>& port);
    std::size_t getPortCount() const;
    boost::shared_ptr<const FrameRef> getPortAt(std::size_t index) const;

    void addGround(const boost::shared_ptr<Ground>& ground);
    std::size_t getGroundCount() const;
    boost::shared_ptr<Ground> getGroundAt(std::size_t index) const;

    void addJoint(const boost::shared_ptr<Joint>& joint);
    std::size_t getJointCount() const;
    boost::shared_ptr<Joint> getJointAt(std::size_t index) const;
    // Removes the joint at an index (used by the model simplifier).
    void removeJointAt(std::size_t index);

    // Throws std::invalid_argument when the reference would place this subsystem inside itself.
    void addSubsystemRef(const boost::shared_ptr<SubsystemRef>& reference);
    std::size_t getSubsystemRefCount() const;
    boost::shared_ptr<SubsystemRef> getSubsystemRefAt(std::size_t index) const;
    void removeSubsystemRefAt(std::size_t index);

    boost::shared_ptr<BodyRef> getRootBodyRef() const;
    void setRootBodyRef(const boost::shared_ptr<BodyRef>& root);
    // The root body reference, made on first need as a massless body in the given units.
    boost::shared_ptr<BodyRef> getOrCreateRootBodyRef(VyrtMassUnit massUnit, VyrtInertiaUnit inertiaUnit,
                                                      VyrtVolUnit volumeUnit, VyrtSAreaUnit sAreaUnit);

    void setCGFrame(const boost::shared_ptr<Frame>& frame);
    boost::shared_ptr<const Frame> getCGFrame() const;
    void setOriginFrame(const boost::shared_ptr<Frame>& frame);
    boost::shared_ptr<const Frame> getOriginFrame() const;

    // True when nothing is in the subsystem's lists.
    bool isEmpty() const;

    bool rigid;

  private:
    std::vector<boost::shared_ptr<BodyRef>> bodyRefs_;
    std::vector<boost::shared_ptr<FrameRef>> ports_;
    std::vector<boost::shared_ptr<Ground>> grounds_;
    std::vector<boost::shared_ptr<Joint>> joints_;
    std::vector<boost::shared_ptr<SubsystemRef>> subsystemRefs_;
    boost::shared_ptr<BodyRef> rootBodyRef_;
    boost::shared_ptr<Frame> cgFrame_;
    boost::shared_ptr<Frame> originFrame_;
    LiveCounter counter_{"Subsystem"};
};

}  // namespace vyr_toolkit
