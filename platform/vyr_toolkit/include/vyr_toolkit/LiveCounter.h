#pragma once

#include <cstddef>
#include <string>

#include "vyr_toolkit/ToolkitApi.h"

namespace vyr_toolkit {

// Counts the live toolkit objects per kind, so tests can prove that nothing leaks. A toolkit class
// holds a LiveCounter member made with its kind name ("CadModel", "Body", ...). The counts live in the
// toolkit library, so every caller sees the same figures.
class VYR_TOOLKIT_API LiveCounter {
  public:
    explicit LiveCounter(const char* kind);
    LiveCounter(const LiveCounter& other);
    LiveCounter& operator=(const LiveCounter& other);
    ~LiveCounter();

    // Live objects of one kind, or of every kind.
    static std::size_t count(const std::string& kind);
    static std::size_t total();

  private:
    const char* kind_;
};

}  // namespace vyr_toolkit
