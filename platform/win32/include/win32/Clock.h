#pragma once

#include <ctime>
#include <optional>
#include <string>

#include "platform/Visibility.h"

namespace win32 {

// The local date and time the add-ins stamp their files with. Tests fix the time; otherwise the
// time zone is taken afresh from the environment (as the runtime's _tzset does) at every reading.
class VYR_VISIBLE Clock {
  public:
    static std::tm localTime();
    // The runtime's _strdate form, MM/DD/YY.
    static std::string date();
    // The runtime's _strtime form, HH:MM:SS.
    static std::string time();

    static void fix(const std::tm& local);
    static void useSystem();

  private:
    static std::optional<std::tm>& fixed();
};

}  // namespace win32
