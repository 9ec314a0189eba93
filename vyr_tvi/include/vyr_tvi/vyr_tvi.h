#pragma once

#include "platform/Visibility.h"

// Entry points of the host class bindings (package "vyrimport").

// Registers the package "vyrimport" with the host's class-object system; the host owns it from then on.
// A second call leaves the first registration in place.
extern "C" VYR_VISIBLE void TVInitialize_vyr_tvi();
// Does nothing: the package stays registered.
extern "C" VYR_VISIBLE void TVTerminate_vyr_tvi();

namespace vyr_toolkit_tvi {

class VyrmCCI;

// A new class description of "vyrimport.Body", allocated by the host; throws std::bad_alloc when the
// host cannot allocate it.
VYR_VISIBLE VyrmCCI* create_bodycci();

}  // namespace vyr_toolkit_tvi
