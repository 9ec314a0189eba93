#pragma once

// Number text of the description: what "%.17g" writes in the classic locale, whatever the process
// locale is, and "nan", "-nan", "inf", "-inf".
namespace xmlnumber {

// Longest text written, sign and exponent included.
constexpr int kMaxLength = 32;

// Writes the text of `value` at `out` (room for kMaxLength bytes) and returns its end.
char* format(char* out, double value);

}  // namespace xmlnumber
