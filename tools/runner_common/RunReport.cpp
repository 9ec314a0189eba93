/*
 * Holds the reporting shared by the runners: it notes the state of the output folder and host log
 * before the commands and prints the differences afterwards. A run calls startHostLog and filesIn
 * first, does its work, then hands both results to printRunEnd. That function lists new or changed
 * files, shows what was added to the log, and summarises the XML files among those written if
 * asked to.
 */
#include "RunReport.h"

#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <iostream>
#include <set>
#include <sstream>

#include "ExportSummary.h"
#include "com/Ole.h"
#include "com/Registry.h"
#include "platform/Environment.h"
#include "talvox/TalvoxServer.h"

namespace fs = std::filesystem;

std::string runnerFolder() {
    // On Linux this link leads to the running executable. If it cannot be read, the current
    // directory stands in.
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : self.parent_path().string();
}

std::string makeTemporaryFolder(const std::string& prefix) {
    // mkdtemp replaces the six X's in place, so it needs a writable string, and `pattern` holds
    // the finished path afterwards.
    std::string pattern = (fs::temp_directory_path() / (prefix + "_XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}

std::map<std::string, FileState> filesIn(const std::string& folder) {
    std::map<std::string, FileState> files;
    std::error_code error;
    // No folder gives an empty map, so whatever appears there later counts as new.
    if (folder.empty() || !fs::is_directory(folder, error))
        return files;
    // The error-code forms keep an unreadable folder from throwing: the walk ends at a failed step
    // and returns what it has found so far.
    for (auto it = fs::recursive_directory_iterator(folder, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error))
            files[fs::relative(it->path(), folder, error).string()] = {it->file_size(error),
                                                                       it->last_write_time(error)};
    }
    return files;
}

std::string readText(const std::string& path) {
    // A file that cannot be opened gives an empty string and no error. startHostLog relies on this
    // for a log that does not exist yet.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

HostLog startHostLog(const std::string& temporary) {
    // A log named by the caller may already hold lines of earlier runs; the size noted below marks
    // where this run's part begins.
    HostLog log{platform::Environment::value("TALVOX_AUTOSERVER_LOG")};
    if (log.path.empty()) {
        log.path = (fs::path(temporary) / "host_commands.log").string();
        platform::Environment::set("TALVOX_AUTOSERVER_LOG", log.path);
    }
    log.sizeBefore = readText(log.path).size();
    // Help, demo and export reach the host; say early why they would fail.
    CLSID server{};
    // Only a note: the run goes on, since commands that do not need the host can still work.
    if (FAILED(CLSIDFromProgID(talvox::kProgIdWide, &server)))
        std::cout << "note: no stand-in host server is registered in " << com::Registry::location()
                  << " (run talvox_register register); host commands will fail\n";
    return log;
}

void printSection(const std::string& title, const std::vector<std::string>& lines) {
    std::cout << "== " << title << "\n";
    for (const std::string& line : lines)
        std::cout << line << "\n";
}

namespace {

struct WrittenFiles {
    std::vector<std::string> xmlFiles;  // paths
    std::set<std::string> names;        // relative to the output folder
};

// The files of the output folder that are new or changed since `before`.
WrittenFiles printWrittenFiles(const std::string& outFolder, const std::map<std::string, FileState>& before) {
    WrittenFiles written;
    // Without an output folder not even the heading is printed.
    if (outFolder.empty())
        return written;
    std::cout << "== files written in " << outFolder << "\n";
    for (const auto& [name, state] : filesIn(outFolder)) {
        // A file counts as written when it is new or its size or time differs, so a rewrite of
        // equal length still shows through its time. Deleted files are not listed, as only present
        // ones are walked.
        auto old = before.find(name);
        if (old != before.end() && old->second.size == state.size && old->second.written == state.written)
            continue;
        std::cout << name << " (" << state.size << " bytes)\n";
        written.names.insert(name);
        // The translator's XML is the toolkit's own format, not a description to summarise.
        if (fs::path(name).extension() == ".xml" && name.find("_translator.xml") == std::string::npos)
            written.xmlFiles.push_back((fs::path(outFolder) / name).string());
    }
    if (written.names.empty())
        std::cout << "(none)\n";
    return written;
}

void printHostCommands(const HostLog& hostLog) {
    std::cout << "== commands the host received\n";
    std::string log = readText(hostLog.path);
    // With 500 bytes before and 620 now, the last 120 are shown. The comparison also covers a log
    // that has become shorter, where substr would throw.
    std::istringstream received(log.size() > hostLog.sizeBefore ? log.substr(hostLog.sizeBefore)
                                                                : std::string());
    bool anyReceived = false;
    // The flag is set in the loop's step, so it turns true only once a line has been read.
    for (std::string line; std::getline(received, line); anyReceived = true)
        std::cout << line << "\n";
    if (!anyReceived)
        std::cout << "(none)\n";
}

void printSummary(const std::string& outFolder, const WrittenFiles& written) {
    std::cout << "== summary\n";
    if (written.xmlFiles.empty())
        std::cout << "no XML file written\n";
    for (const std::string& xml : written.xmlFiles) {
        ExportSummary summary = summarizeExport(xml);
        // A report an earlier run left beside the file says nothing about this export.
        std::error_code error;
        // The report's path is made relative to match the keys in `names`: "out/sub/asm_error.txt"
        // is looked up as "sub/asm_error.txt". If this run did not write it, the summary says
        // "none".
        if (!summary.errorReport.empty() &&
            written.names.count(fs::relative(summary.errorReport, outFolder, error).string()) == 0)
            summary.errorReport.clear();
        for (const std::string& line : formatSummary(xml, summary))
            std::cout << line << "\n";
    }
}

}  // namespace

void printRunEnd(const std::string& outFolder, const std::map<std::string, FileState>& before,
                 const HostLog& hostLog, bool summary) {
    // The list of written files comes first because the summary works from it.
    const WrittenFiles written = printWrittenFiles(outFolder, before);
    printHostCommands(hostLog);
    if (summary)
        printSummary(outFolder, written);
}
