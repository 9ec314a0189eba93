#pragma once

#include <string>
#include <vector>

#include "com/ComTypes.h"

namespace inventor {

// One SaveCopyAs a translator add-in answered: what it was given and whether a file was written.
struct TranslationRecord {
    std::string translator;  // "STEP" or "STL"
    std::wstring document;   // display name
    std::wstring fileName;
    LONG contextType = 0;
    std::vector<std::pair<std::wstring, LONG>> options;  // integer options, in the order given
    bool written = false;
    std::string failure;  // why nothing was written
};

}  // namespace inventor
