#pragma once

#include <string>

#include "com/ComTypes.h"
#include "platform/Visibility.h"

namespace com {

// Failures on demand for tests. The next `count` calls of the named function on any thread fail
// with `result`: "OleInitialize", "CoInitializeEx", "CLSIDFromProgID", "CoGetClassObject",
// "CoCreateInstance", "SysAllocString" (covers every BSTR allocation; the result is ignored and
// the allocation gives null) and "MultiByteToWideChar" (gives 0).
class VYR_VISIBLE ComFaults {
  public:
    static void failNext(const std::string& function, HRESULT result, int count = 1);
    static void clear();
    // True (and the result in `result`) when a failure of `function` is due now.
    static bool take(const std::string& function, HRESULT& result);
};

}  // namespace com
