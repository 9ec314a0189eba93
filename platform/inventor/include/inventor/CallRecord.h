#pragma once

#include <string>

#include "com/ComTypes.h"

namespace inventor {

// One call an object of the session answered (or refused).
struct CallRecord {
    std::string className;
    std::string member;
    std::string object;
    DISPID dispId = 0;
    WORD flags = 0;
    HRESULT result = 0;
};

}  // namespace inventor
