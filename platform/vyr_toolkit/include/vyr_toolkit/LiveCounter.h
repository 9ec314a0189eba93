#pragma once

#include <atomic>
#include <cstddef>

#include "vyr_toolkit/ToolkitApi.h"

namespace vyr_toolkit {

// Counts the live toolkit objects of every class, so tests can prove that nothing leaks.
// A class derives from LiveCounted<Self>; liveObjectCount() sums every class.
VYR_TOOLKIT_API std::size_t liveObjectCount();
VYR_TOOLKIT_API void addLiveObject(int delta);

template <class Counted>
class LiveCounted {
  public:
    LiveCounted() { change(1); }
    LiveCounted(const LiveCounted&) { change(1); }
    LiveCounted& operator=(const LiveCounted&) = default;
    ~LiveCounted() { change(-1); }

    static std::size_t liveCount() { return count().load(); }

  private:
    static std::atomic<std::size_t>& count() {
        static std::atomic<std::size_t> value{0};
        return value;
    }
    static void change(int delta) {
        if (delta > 0) {
            ++count();
        } else {
            --count();
        }
        addLiveObject(delta);
    }
};

}  // namespace vyr_toolkit
