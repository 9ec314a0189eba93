#pragma once

#include "creo_toolkit/Types.h"

// Shows a keyed message of a message file in the message area. A key holding "%0s" takes one
// narrow text argument, "%0w" one wide text argument.
CREO_TOOLKIT_API ProError ProMessageDisplay(const wchar_t* messageFile, const char* key, ...);
