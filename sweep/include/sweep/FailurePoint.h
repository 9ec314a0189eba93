#pragma once

#include <cstddef>
#include <string>

namespace sweep {

// One platform call of an export run: which function, how many calls of it came before in the run,
// and the place in the calling code (the road's own text; equal texts mean one place).
struct FailurePoint {
    std::string call;
    std::size_t occurrence = 0;
    std::string site;
};

}  // namespace sweep
