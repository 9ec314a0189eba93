#pragma once

#include <boost/shared_ptr.hpp>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "vyr_toolkit/Frame.h"
#include "vyr_toolkit/LiveCounter.h"
#include "vyr_toolkit/MBBase.h"
#include "vyr_toolkit/VyrtTypes.h"
#include "vyr_toolkit/VyrtVisMatProp.h"

namespace vyr_toolkit {

// A rigid part: mass properties with their units, the geometry file that shows it, its attached frames
// (links), origin and centre-of-gravity frames, and an optional visual material.
class VYR_TOOLKIT_API Body : public MBBase {
  public:
    ~Body() override;
    // `inertia` holds nine values, kept in the order given.
    Body(const std::string& name, double mass, VyrtMassUnit massUnit, const double* inertia,
         VyrtInertiaUnit inertiaUnit, double volume, VyrtVolUnit volumeUnit, double sArea,
         VyrtSAreaUnit sAreaUnit, const std::string& fileName, const vyrt_vis_mat_prop* visual = nullptr);

    void addLink(const boost::shared_ptr<Frame>& frame);
    std::size_t getLinkCount() const;
    // Links count from 0; an index outside them throws std::out_of_range.
    boost::shared_ptr<const Frame> getLinkAt(std::int64_t index) const;
    void setOriginFrame(const boost::shared_ptr<Frame>& frame);
    boost::shared_ptr<const Frame> getOriginFrame() const;
    void setCGFrame(const boost::shared_ptr<Frame>& frame);
    boost::shared_ptr<const Frame> getCGFrame() const;

    double mass;
    VyrtMassUnit massUnit;
    double inertia[9];
    VyrtInertiaUnit inertiaUnit;
    double volume;
    VyrtVolUnit volumeUnit;
    double sArea;
    VyrtSAreaUnit sAreaUnit;
    std::string fileName;
    bool hasVisual;
    vyrt_vis_mat_prop visual;

  private:
    std::vector<boost::shared_ptr<Frame>> links_;
    boost::shared_ptr<Frame> originFrame_;
    boost::shared_ptr<Frame> cgFrame_;
    LiveCounter counter_{"Body"};
};

}  // namespace vyr_toolkit
