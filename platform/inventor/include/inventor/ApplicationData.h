#pragma once

#include <string>

#include "com/ComTypes.h"

namespace inventor {

// The application's own values: what the add-in reads at activation and switches during an export.
struct ApplicationData {
    LONG mainWindow = 0x000A0B0C;  // the main frame's window handle as Inventor gives it
    bool optionsAvailable = true;  // the options object (batch option) can be had
    LONG batchOption = 70000;      // integer option the batch mode saves, sets and restores
    bool ready = true;
    bool silentOperation = false;
    bool screenUpdating = true;
    std::wstring userName = L"inventor_user";
    LONG majorVersion = 25;
    LONG minorVersion = 0;
    std::wstring displayVersion = L"2021";
    int quitCalls = 0;
};

}  // namespace inventor
