#pragma once

#include "platform/Visibility.h"

// Symbols of the model toolkit library that its callers may use.
#define VYR_TOOLKIT_API VYR_VISIBLE
