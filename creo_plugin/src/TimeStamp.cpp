/*
 * Formats a clock reading, injected or taken from the system, as fixed-width date and time text.
 */
#include "TimeStamp.h"

#include <cstdio>

std::string LocalTimeStamp(const std::function<std::tm()>& clock) {
    std::tm local{};
    if (clock) {
        local = clock();
    } else {
        tzset();
        std::time_t now = std::time(nullptr);
        localtime_r(&now, &local);
    }
    char text[32];
    // Months count from 0 and years from 1900, so tm_mon 0 and tm_year 124 give 01 and 24.
    std::snprintf(text, sizeof text, "%02d/%02d/%02d||%02d:%02d:%02d", (local.tm_mon + 1) % 100,
                  local.tm_mday % 100, local.tm_year % 100, local.tm_hour % 100, local.tm_min % 100,
                  local.tm_sec % 100);
    return text;
}
