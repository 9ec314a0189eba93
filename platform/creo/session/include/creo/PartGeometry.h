#pragma once

#include <array>
#include <optional>
#include <string>

namespace creo {

// Mass properties in the model's own units, the inertia about the centre of gravity.
struct MassProperties {
    double volume = 0;
    double surfaceArea = 0;
    double density = 0;
    double mass = 0;
    std::array<double, 3> centerOfGravity{{0, 0, 0}};
    std::array<std::array<double, 3>, 3> inertia{};
};

// Opposite corners of a model's bounding box.
using Outline = std::array<std::array<double, 3>, 2>;

// The real geometry behind a part model: its mass properties and the files the session's
// exporters write. Implemented over the assembly fixtures' shapes.
class PartGeometry {
  public:
    virtual ~PartGeometry() = default;
    virtual std::optional<MassProperties> massProperties(double density) const = 0;
    virtual std::optional<Outline> outline() const = 0;
    virtual bool writeStep(const std::string& path) const = 0;
    // `chordHeight` 0 or below takes the geometry's own default.
    virtual bool writeStl(const std::string& path, double chordHeight, double angleControl) const = 0;
};

}  // namespace creo
