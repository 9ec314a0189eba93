#pragma once

#include <boost/shared_ptr.hpp>

#include "vyr_toolkit/MBBase.h"

namespace vyr_toolkit_tvi {

// The instance data of every host object of the package: one shared reference to its toolkit object
// (empty for a result the toolkit gave as none).
struct VyrmHolder {
    boost::shared_ptr<vyr_toolkit::MBBase> object;
};

}  // namespace vyr_toolkit_tvi
