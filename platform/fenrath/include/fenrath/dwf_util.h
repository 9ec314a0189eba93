#pragma once

#include "platform/Visibility.h"

// pi, for callers that take it from the foundation library rather than from a literal.
VYR_VISIBLE double dwf_get_pi();

// printf to standard output, flushed before it returns so that lines written through std::cout
// (flushed too) keep their order.
VYR_VISIBLE int dwf_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
