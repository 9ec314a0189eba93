#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BatchEntry.h"
#include "atl/CComPtr.h"
#include "com/IDispatch.h"

// One unattended batch run: reads the data file named by INVENTOR2MB_BATCH_MODE, opens, exports and
// closes each listed assembly, and writes every problem to the error log beside the data file (or
// in TEMP_FILE_LOC). Nothing reaches the user and nothing it calls throws out of it.
class BatchExporter {
  public:
    // The longest line of the data file, and the longest number token.
    static constexpr std::size_t kLineLimit = 511;
    static constexpr std::size_t kNumberLimit = 31;

    // Reads CAD_TALVOXROOT and TEMP_FILE_LOC once.
    explicit BatchExporter(IDispatch* application);

    // Fills `entries`; false when the file cannot be read.
    bool ReadBatchDataFile(const std::string& dataFile);
    void RunBatchExport(const std::string& dataFile);

    // Token readers over one line from `position`, which each advances past what it used. Each
    // gives null or the text of its failure ("END", "String not found", "Double not found",
    // "Invalid number format").
    static const char* ReadToken(const std::string& line, std::size_t& position, std::string& token,
                                 std::size_t limit);
    static const char* ReadString(const std::string& line, std::size_t& position, std::string& value);
    static const char* ReadDouble(const std::string& line, std::size_t& position, double& value);

    // The error log: in `tempFolder` when set, else beside the data file; "<name>_error.txt".
    std::string ErrorLogPath(const std::string& dataFile) const;
    // The XML path of an entry without one: a final ".iam" of the file name made ".xml", else
    // ".xml" added.
    static std::string XmlPathOfModel(const std::string& modelFile);

    const std::vector<std::unique_ptr<BatchEntry>>& Entries() const { return entries; }

  private:
    void ReadEntry(const std::string& line, BatchEntry& entry) const;
    void ExportEntry(IDispatch* documents, BatchEntry& entry, std::size_t index);
    HRESULT OpenModel(IDispatch* documents, const std::string& modelFile);
    void Log(const std::string& line);

    atl::CComPtr<IDispatch> application;
    std::vector<std::unique_ptr<BatchEntry>> entries;
    std::string talvoxRoot;
    std::string tempFolder;
    std::ofstream errorLog;
};
