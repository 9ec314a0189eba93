#pragma once

#include "tcos/TcosApi.h"

namespace tcos {

// Failures asked for by tests, consulted by the host's operations.
class TCOS_API HostFaults {
  public:
    // True when this call of `operation` (on `target`, if given) is to fail; counts the call.
    static bool shouldFail(const char* operation, const void* target = nullptr);
};

}  // namespace tcos
