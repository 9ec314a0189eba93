#pragma once

#include <array>
#include <string>
#include <vector>

#include "creo/Model.h"

namespace creo::detail {

// The triangles of binary STL files, so that the session can write one file for a whole
// assembly and place or scale what a part's geometry writes.
class StlMesh {
  public:
    using Triangle = std::array<Vector3, 3>;

    // Appends the triangles of a binary STL file, each point mapped by `transform` (row vectors,
    // rows 0 to 2 the axes, row 3 the origin); false when the file is not binary STL.
    bool append(const std::string& path, const Matrix4& transform);
    // False when the file could not be written completely; a half-written file is removed.
    bool write(const std::string& path) const;

    std::size_t size() const { return triangles_.size(); }

  private:
    std::vector<Triangle> triangles_;
};

}  // namespace creo::detail
