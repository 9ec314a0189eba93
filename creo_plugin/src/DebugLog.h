#pragma once

#include <ostream>

// The exporters' optional debug log: a text file named by `ProEMB2Debug`, shared by all exporters
// of the process, opened (truncated) when an exporter is made and closed when it goes.
class DebugLog {
  public:
    static void Open();
    static void Close();
    // The open log, or null when none was asked for or it could not be opened.
    static std::ostream* Stream();
};
