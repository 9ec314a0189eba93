#include "ServerSettings.h"

#include <fstream>

#include "platform/Environment.h"
#include "talvox/TalvoxServer.h"

namespace talvox {
namespace {

// Dropping the carriage return lets a control file with Windows line ends read the same.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

void apply(ServerSettings& settings, const std::string& key, const std::string& value) {
    if (key == "mode") {
        if (value == "normal")
            settings.mode = ServerMode::Normal;
        else if (value == "refuse")
            settings.mode = ServerMode::Refuse;
        else if (value == "absent")
            settings.mode = ServerMode::Absent;
        else
            settings.error = "unknown mode \"" + value + "\"";
    } else if (key == "close_after") {
        try {
            std::size_t used = 0;
            long n = std::stol(value, &used);
            // std::stol stops at the first character that is no digit: "3x" gives 3 with one of
            // two characters used, and is rejected here. The throw joins the path of stol's own
            // errors for empty or too large numbers.
            if (used != value.size() || n < 0)
                throw std::invalid_argument(value);
            settings.closeAfter = n;
        } catch (const std::exception&) {
            settings.error = "close_after needs a count, not \"" + value + "\"";
        }
    } else {
        settings.error = "unknown setting \"" + key + "\"";
    }
}

}  // namespace

ServerSettings ServerSettings::current() {
    ServerSettings settings;
    settings.logPath = platform::Environment::value(kLogVariable);
    // A variable that is set but empty counts as not set, instead of as an unknown mode.
    if (auto mode = platform::Environment::get(kModeVariable); mode && !mode->empty())
        apply(settings, "mode", *mode);
    if (auto count = platform::Environment::get(kCloseAfterVariable); count && !count->empty())
        apply(settings, "close_after", *count);
    const std::string control = platform::Environment::value(kControlVariable);
    if (!control.empty()) {
        std::ifstream in(control);  // an absent control file changes nothing
        std::string line;
        while (std::getline(in, line)) {
            line = trimmed(line);
            if (line.empty() || line[0] == '#')
                continue;
            const auto equals = line.find('=');
            if (equals == std::string::npos) {
                settings.error = "control line without \"=\": " + line;
                continue;
            }
            // Both sides are trimmed, so "mode = refuse" works like "mode=refuse".
            apply(settings, trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1)));
        }
    }
    return settings;
}

}  // namespace talvox
