#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "creo/PartGeometry.h"

namespace creo {

// A part's solid for tests: its STL file is one binary triangle, (0,0,0), (1,0,0), (0,1,0), so that
// what the session places or scales can be read back; mass properties as given, no STEP file.
class TriangleGeometry : public PartGeometry {
  public:
    explicit TriangleGeometry(MassProperties properties) : properties_(properties) {}
    std::optional<MassProperties> massProperties(double) const override { return properties_; }
    std::optional<Outline> outline() const override { return std::nullopt; }
    bool writeStep(const std::string&) const override { return false; }
    bool writeStl(const std::string& path, double, double) const override {
        std::string data(80, '\0');
        const std::uint32_t count = 1;
        data.append(reinterpret_cast<const char*>(&count), sizeof count);
        const float values[12] = {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0};
        data.append(reinterpret_cast<const char*>(values), sizeof values);
        data.append(2, '\0');
        std::ofstream file(path, std::ios::binary);
        file << data;
        return static_cast<bool>(file);
    }

  private:
    MassProperties properties_;
};

}  // namespace creo
