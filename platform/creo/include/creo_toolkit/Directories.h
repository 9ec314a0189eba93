#pragma once

#include "creo_toolkit/Types.h"

// The session's working directory, which is the process's own.
CREO_TOOLKIT_API ProError ProDirectoryCurrentGet(ProPath path);
CREO_TOOLKIT_API ProError ProDirectoryChange(const wchar_t* path);
