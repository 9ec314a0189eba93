#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

#include "vyr_toolkit/VyrtVisMatProp.h"

namespace vyr_toolkit {

// Copies a numeric argument of a CAD-side constructor; the toolkit reads arguments during the call only.
inline void copyValues(double* to, const double* from, std::size_t count, const char* what) {
    if (from == nullptr)
        throw std::invalid_argument(std::string(what) + " is missing");
    for (std::size_t i = 0; i < count; ++i)
        to[i] = from[i];
}

// Copies an optional visual record; false (and a zero record) when there is none.
inline bool copyVisual(vyrt_vis_mat_prop& to, const vyrt_vis_mat_prop* from) {
    to = from != nullptr ? *from : vyrt_vis_mat_prop{0, 0, 0, 0, 0, 0, 0, 0, 0};
    return from != nullptr;
}

}  // namespace vyr_toolkit
