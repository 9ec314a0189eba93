#pragma once

#include <string>

#include "MessageText.h"

// The string-table texts the export throws or names, by id. The add-in installs its own table;
// until it does, the export's own copies of those few texts answer.
class ExportMessages {
  public:
    using Lookup = std::wstring (*)(int id);

    static constexpr int NotAnAssembly = 1017;
    static constexpr int FolderNotWritable = 1022;
    static constexpr int FolderMissing = 1023;
    static constexpr int ErrorReportWritten = 1033;
    static constexpr int ExportDone = 1035;
    static constexpr int ExportFailed = 1036;
    static constexpr int TranslatorMissing = 1037;

    // Null puts the export's own texts back.
    static void Install(Lookup lookup);
    static std::wstring Text(int id);
    // The text with "%1" and "%2" replaced.
    static std::wstring Text(int id, const std::wstring& first, const std::wstring& second = {});
    static MessageText Message(int id, const std::wstring& first = {}, const std::wstring& second = {});
};
