#pragma once

#include "vyr_toolkit/ToolkitApi.h"

namespace vyr_toolkit {

// Counts the live toolkit objects per kind, so tests can prove that nothing leaks. A toolkit class
// holds a LiveCounter member made with its kind name ("CadModel", "Body", ...). The counts live in the
// toolkit library, so every caller sees the same figures; tests read them through LiveObjects.
class VYR_TOOLKIT_API LiveCounter {
  public:
    explicit LiveCounter(const char* kind);
    LiveCounter(const LiveCounter& other);
    LiveCounter& operator=(const LiveCounter& other);
    ~LiveCounter();

  private:
    const char* kind_;
};

}  // namespace vyr_toolkit
