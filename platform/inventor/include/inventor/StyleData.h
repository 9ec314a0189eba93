#pragma once

#include <array>
#include <string>

#include "com/ComTypes.h"

namespace inventor {

// A colour (render) style: colours as bytes, opacity 0..1, shininess 0..100 as Inventor keeps them.
struct StyleData {
    std::wstring name = L"Default";
    std::array<BYTE, 3> ambient{51, 51, 51};
    std::array<BYTE, 3> diffuse{178, 178, 178};
    std::array<BYTE, 3> specular{51, 51, 51};
    std::array<BYTE, 3> emissive{0, 0, 0};
    double opacity = 1.0;
    double shininess = 30.0;
};

}  // namespace inventor
