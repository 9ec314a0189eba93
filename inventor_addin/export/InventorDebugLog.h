#pragma once

#include <ostream>
#include <string>

// The add-in's optional debug log of failed Inventor calls: a text file named by
// INVENTOR_DEBUG_FILE, opened (and emptied) by the first line after a close, so each export starts
// a fresh log. Lines read "<source>:<line>: <text>" and are flushed at once.
class InventorDebugLog {
  public:
    // The open stream, or null when the variable is unset or the file cannot be opened.
    static std::ostream* Open();
    // Closes the stream and forgets the decision, so the next line opens the file again.
    static void Close();
    static void Line(const char* source, int line, const std::string& text);
};
