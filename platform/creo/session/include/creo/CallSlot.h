#pragma once

#include <cstddef>

#include "platform/Visibility.h"

namespace creo {

// A toolkit function's place among the session's call counts. Each function takes its slot once per
// process (a function-local static), so that counting a call is an increment, with no lookup of its
// name.
class VYR_VISIBLE CallSlot {
  public:
    explicit CallSlot(const char* call);

    const char* call() const { return call_; }
    std::size_t index() const { return index_; }

    // Slots taken so far, and the name of each.
    static std::size_t count();
    static const char* nameOf(std::size_t index);

  private:
    const char* call_;
    std::size_t index_;
};

}  // namespace creo
