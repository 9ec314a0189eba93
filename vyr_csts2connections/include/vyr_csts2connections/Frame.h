#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Visibility.h"
#include "vyr_csts2connections/MathTypes.h"

namespace vyr {
namespace csts2connections {

// A joint frame, given in the coordinates of the instance that instUids names.
class VYR_VISIBLE Frame {
  public:
    Frame();
    Frame(const Transform3& transform, const std::vector<std::string>& instUids);
    Frame(const Frame&);
    Frame(Frame&&) noexcept;
    Frame& operator=(const Frame&);
    Frame& operator=(Frame&&) noexcept;
    ~Frame();

    const Transform3& getTransform() const { return transform; }
    const std::vector<std::string>& getInstUids() const;

  private:
    friend class Constraints2Connections;

    using SharedUids = std::shared_ptr<const std::vector<std::string>>;
    // The engine's frames share the uids of the geometry they were made on.
    Frame(const Transform3& transform, SharedUids instUids);

    Transform3 transform;
    SharedUids instUids;
};

}  // namespace csts2connections
}  // namespace vyr
