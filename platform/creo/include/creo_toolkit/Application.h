#pragma once

#include <stddef.h>

#include "creo_toolkit/Types.h"

// What the session tells a plug-in about itself: where its file lies, where its texts lie, and the
// size of the wide character the session was built with.
CREO_TOOLKIT_API ProError ProToolkitApplExecPathGet(ProPath path);
CREO_TOOLKIT_API ProError ProToolkitApplTextPathGet(ProPath path);
// Compares nothing itself: gives the session's own wide-character size in `sessionSize`.
CREO_TOOLKIT_API ProError ProWcharSizeVerify(size_t pluginSize, int* sessionSize);

// The entries a plug-in module exports; the session calls them when it loads and unloads the
// module. `errorText` (80 characters) is read when the start entry does not return 0.
typedef int (*ProUserInitializeFn)(int argc, char* argv[], char* version, char* build, wchar_t errorText[80]);
typedef void (*ProUserTerminateFn)(void);
