/*
 * Gives model nodes a name, a node id and a shared link to their parent, and keeps the parent
 * chain free of circles.
 */
#include "vyr_toolkit/MBBase.h"

#include <stdexcept>

namespace vyr_toolkit {

MBBase::MBBase() = default;

MBBase::MBBase(const std::string& name) : name_(name) {}

MBBase::~MBBase() = default;

std::string MBBase::getName() const {
    return name_;
}

void MBBase::setName(const std::string& name) {
    name_ = name;
}

void MBBase::setNodeID(const std::string& id) {
    nodeId_ = id;
}

const std::string& MBBase::getNodeID() const {
    return nodeId_;
}

void MBBase::setParent(const boost::shared_ptr<MBBase>& parent) {
    // Nodes keep their parents alive, so a circle of parents would never be freed.
    for (const MBBase* up = parent.get(); up != nullptr; up = up->parent_.get()) {
        // The walk starts at the new parent itself, so a node cannot be its own parent either.
        // Null skips the loop and clears the link.
        if (up == this)
            throw std::invalid_argument("Node " + name_ + " cannot be its own ancestor");
    }
    parent_ = parent;
}

boost::shared_ptr<MBBase> MBBase::getParent() const {
    return parent_;
}

}  // namespace vyr_toolkit
