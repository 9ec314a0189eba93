/*
 * Holds the mass properties, optional look and frames of one body. The constructor copies the
 * numbers and the look, while the link, origin and centre-of-gravity frames are set afterwards and
 * stay shared with the caller. Links are found again by the order in which they were added.
 */
#include "vyr_toolkit/Body.h"

#include <algorithm>
#include <stdexcept>

namespace vyr_toolkit {

Body::~Body() = default;

Body::Body(const std::string& name, double mass_, VyrtMassUnit massUnit_, const double* inertia_,
           VyrtInertiaUnit inertiaUnit_, double volume_, VyrtVolUnit volumeUnit_, double sArea_,
           VyrtSAreaUnit sAreaUnit_, const std::string& fileName_, const vyrt_vis_mat_prop* visual_)
    : MBBase(name),
      mass(mass_),
      massUnit(massUnit_),
      inertiaUnit(inertiaUnit_),
      volume(volume_),
      volumeUnit(volumeUnit_),
      sArea(sArea_),
      sAreaUnit(sAreaUnit_),
      fileName(fileName_),
      hasVisual(visual_ != nullptr),
      visual() {
    // Nine values are read without a check, so the caller must pass a non-null array of at least
    // that length.
    std::copy(inertia_, inertia_ + 9, inertia);
    if (visual_ != nullptr)
        visual = *visual_;
}

void Body::addLink(const boost::shared_ptr<Frame>& frame) {
    links_.push_back(frame);
}

std::size_t Body::getLinkCount() const {
    return links_.size();
}

boost::shared_ptr<const Frame> Body::getLinkAt(std::int64_t index) const {
    // A negative index is turned away before the cast to unsigned. With two links, 0 and 1 pass,
    // while -1 and 2 throw.
    if (index < 0 || static_cast<std::uint64_t>(index) >= links_.size())
        throw std::out_of_range("Body " + name_ + " has no link " + std::to_string(index) + " (it has " +
                                std::to_string(links_.size()) + ")");
    return links_[static_cast<std::size_t>(index)];
}

void Body::setOriginFrame(const boost::shared_ptr<Frame>& frame) {
    originFrame_ = frame;
}

boost::shared_ptr<const Frame> Body::getOriginFrame() const {
    return originFrame_;
}

void Body::setCGFrame(const boost::shared_ptr<Frame>& frame) {
    cgFrame_ = frame;
}

boost::shared_ptr<const Frame> Body::getCGFrame() const {
    return cgFrame_;
}

}  // namespace vyr_toolkit
