/*
 * Gives local date and time as fixed-width text, both taken from localTime, which prefers a time
 * set through fix over the system clock until useSystem clears it.
 */
#include "win32/Clock.h"

#include <cstdio>

namespace win32 {

std::optional<std::tm>& Clock::fixed() {
    static std::optional<std::tm> value;
    return value;
}

std::tm Clock::localTime() {
    if (fixed())
        return *fixed();
    // localtime_r need not look at the TZ variable again by itself, so tzset runs first.
    tzset();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

std::string Clock::date() {
    const std::tm local = localTime();
    char text[16];
    // tm_mon counts from 0 and tm_year from 1900, so month 0 of year 124 prints as 01 and 24. The
    // remainders keep each field short enough for the buffer.
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", (local.tm_mon + 1) % 100, local.tm_mday % 100,
                  local.tm_year % 100);
    return text;
}

std::string Clock::time() {
    const std::tm local = localTime();
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour % 100, local.tm_min % 100,
                  local.tm_sec % 100);
    return text;
}

void Clock::fix(const std::tm& local) {
    fixed() = local;
}

void Clock::useSystem() {
    fixed().reset();
}

}  // namespace win32
