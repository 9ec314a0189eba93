#pragma once

#include <ctime>
#include <functional>
#include <string>

// The date and time of an export as the system writes them, "MM/DD/YY||HH:MM:SS", from the local
// time (time zone taken from the environment) unless `clock` gives one.
std::string LocalTimeStamp(const std::function<std::tm()>& clock);
