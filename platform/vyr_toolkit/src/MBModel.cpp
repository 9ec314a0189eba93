/*
 * Holds the model's descriptive texts and its top subsystem, and hands out frame ids from a
 * counter. The counter starts at 0 and is raised before it is returned, so the first id is 1.
 */
#include "vyr_toolkit/MBModel.h"

namespace vyr_toolkit {

MBModel::~MBModel() = default;

MBModel::MBModel(const std::string& name, const std::string& source, const std::string& version,
                 const std::string& author, const std::string& date, const boost::shared_ptr<Subsystem>& top)
    : MBBase(name),
      frameCounter(0),
      source_(source),
      version_(version),
      author_(author),
      date_(date),
      top_(top) {}

boost::shared_ptr<Subsystem> MBModel::getTopSubsystem() const {
    return top_;
}

int MBModel::nextFrameId() {
    // Wraps instead of overflowing.
    frameCounter = static_cast<int>(static_cast<unsigned>(frameCounter) + 1u);
    return frameCounter;
}

}  // namespace vyr_toolkit
