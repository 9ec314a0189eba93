#pragma once

#include <atomic>

namespace com {

// Live objects of one server: what its DllCanUnloadNow and the leak checks of tests read.
class ObjectCount {
  public:
    void up() { ++live_; }
    void down() { --live_; }
    long live() const { return live_; }

  private:
    std::atomic<long> live_{0};
};

}  // namespace com
