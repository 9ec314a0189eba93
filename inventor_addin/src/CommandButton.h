#pragma once

#include "win32/WinTypes.h"

// One command's button definition: its internal name, its three texts (string ids) and the debug
// log lines of its failures.
struct CommandButton {
    const wchar_t* internalName;
    UINT displayName;
    UINT description;
    UINT tooltip;
    int createLine;
    const char* createFailed;
    int definitionLine;
    const char* definitionFailed;
};
