#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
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

struct WrittenFiles {
    std::vector<std::string> xmlFiles;  // paths
    std::set<std::string> names;        // relative to the output folder
};

void printSection(const std::string& title, const std::vector<std::string>& lines);
// The files of the output folder that are new or changed since `before`.
WrittenFiles printWrittenFiles(const std::string& outFolder, const std::map<std::string, FileState>& before);
void printHostCommands(const HostLog& hostLog);
void printSummary(const std::string& outFolder, const WrittenFiles& written);
