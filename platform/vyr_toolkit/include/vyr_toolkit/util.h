#pragma once

#include <string>

#include "vyr_toolkit/ToolkitApi.h"

// Text helpers of the model toolkit.
namespace util {

// Text in the process's local code page, as UTF-8.
VYR_TOOLKIT_API std::string to_utf8_String(const std::string& localText);

// A copy of the text with every `from` replaced by `to`.
VYR_TOOLKIT_API std::string replace_char(const std::string& text, char from, char to);

// One number in the shortest text that reads back to the same double; never localised.
VYR_TOOLKIT_API std::string to_string(double value);

// A run of numbers separated by ","; false (and an empty text) when the run is absent or negative.
VYR_TOOLKIT_API bool to_string(std::string& text, const double* values, int count);

// A rows x columns matrix, row by row: "," between the values of a row, ";" between rows.
VYR_TOOLKIT_API bool to_string(std::string& text, const double* values, int rows, int columns);

}  // namespace util
