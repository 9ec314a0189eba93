#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// What the runners print after their commands: the files an export wrote, the commands the stand-in
// host received and the summary of each XML description, in one form for every road.

// The folder of the running program (where the build puts the libraries it loads).
std::string runnerFolder();
// A new folder "<prefix>_XXXXXX" in the temporary folder; throws when none can be made.
std::string makeTemporaryFolder(const std::string& prefix);

struct FileState {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written;
};

// The regular files below `folder`, by path relative to it.
std::map<std::string, FileState> filesIn(const std::string& folder);
std::string readText(const std::string& path);

// The stand-in host writes each command it receives to its log; the run shows what it added.
struct HostLog {
    std::string path;
    std::size_t sizeBefore = 0;
};

// The host's log (TALVOX_AUTOSERVER_LOG, else one in `temporary`, then set for the run); says early
// when no host server is registered.
HostLog startHostLog(const std::string& temporary);

void printSection(const std::string& title, const std::vector<std::string>& lines);
// What every run ends with: the files written since `before`, the host's commands and, when
// `summary` is asked for, the summary of each description written.
void printRunEnd(const std::string& outFolder, const std::map<std::string, FileState>& before,
                 const HostLog& hostLog, bool summary);
