#pragma once

// Number text of the description: what "%.17g" writes in the classic locale, whatever the process
// locale is, and "nan", "-nan", "inf", "-inf".
namespace xmlnumber {

// Room that format needs at `out`: texts are at most 24 bytes, and the fixed-size copies inside may
// write scratch bytes beyond the end that it returns.
constexpr int kMaxLength = 48;

// Writes the text of `value` at `out` and returns its end.
char* format(char* out, double value);

}  // namespace xmlnumber
