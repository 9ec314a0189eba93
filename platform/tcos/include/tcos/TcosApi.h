#pragma once

#include "platform/Visibility.h"

// Symbols of the host's class-object system, array library and text conversions.
#define TCOS_API VYR_VISIBLE
