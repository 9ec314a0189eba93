#pragma once

#include <optional>
#include <string>

namespace talvox {

enum class ServerMode { Normal, Refuse, Absent };

// How the stand-in host behaves just now: from the environment, overridden line by line by the
// control file ("mode=refuse", "close_after=3"). Read afresh at every call, so a test can change it
// while a host object lives.
struct ServerSettings {
    ServerMode mode = ServerMode::Normal;
    std::optional<long> closeAfter;  // commands each host object answers before it stops
    std::string logPath;
    std::string error;  // a setting that could not be read; the server then refuses to work

    static ServerSettings current();
};

}  // namespace talvox
