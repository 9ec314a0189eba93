#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/Visibility.h"

namespace platform {

// The one place through which the system reads environment variables. By default it reads the
// process environment; a test can install a snapshot, after which only the snapshot is seen.
class VYR_VISIBLE Environment {
  public:
    static std::optional<std::string> get(const std::string& name);
    // The value, or the empty text when the variable is unset.
    static std::string value(const std::string& name);
    static bool isSet(const std::string& name);

    // Changes the snapshot while one is installed, the process environment otherwise.
    static void set(const std::string& name, const std::string& value);
    static void unset(const std::string& name);

    static void useSnapshot(std::map<std::string, std::string> variables);
    static void useProcess();
    static bool usingSnapshot();
};

}  // namespace platform
