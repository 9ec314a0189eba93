#pragma once

// Marks a symbol as part of a shared library's interface; everything else stays hidden.
#define VYR_VISIBLE __attribute__((visibility("default")))
