#pragma once

#include <string>

// Writes the error report `text` to `path` in the platform's text mode, replacing the file. An empty
// text writes nothing (an existing file stays). False when the file could not be written completely;
// each plug-in decides whether to tell the user.
bool WriteErrorFile(const std::string& path, const std::string& text);
