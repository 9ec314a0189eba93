/*
 * Supplies pi and a printf that flushes stdout before returning vprintf's count, negative on
 * failure.
 */
#include "fenrath/dwf_util.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

double dwf_get_pi() {
    return M_PI;
}

int dwf_printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int written = std::vprintf(format, args);
    va_end(args);
    std::fflush(stdout);
    return written;
}
