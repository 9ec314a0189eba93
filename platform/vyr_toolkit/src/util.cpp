/*
 * Converts text and formats numbers; the list and matrix forms build on the single-value
 * to_string, so a double is spelled the same way in each.
 */
#include "vyr_toolkit/util.h"

#include <charconv>
#include <cmath>

#include "platform/CodePage.h"

namespace util {

std::string to_utf8_String(const std::string& localText) {
    return platform::CodePage::localToUtf8(localText);
}

std::string replace_char(const std::string& text, char from, char to) {
    std::string result = text;
    for (char& c : result) {
        if (c == from)
            c = to;
    }
    return result;
}

std::string to_string(double value) {
    // Handled first, by sign bit, because a NaN compares false with 0.
    if (std::isnan(value))
        return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    char buffer[64];
    // Gives the shortest text that reads back as the same double, with a dot in any locale: 0.1
    // becomes "0.1".
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

bool to_string(std::string& text, const double* values, int count) {
    text.clear();
    // Null is fine with a count of 0, which gives an empty text and true.
    if (count < 0 || (count > 0 && values == nullptr))
        return false;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += ',';
        text += to_string(values[i]);
    }
    return true;
}

bool to_string(std::string& text, const double* values, int rows, int columns) {
    text.clear();
    if (rows < 0 || columns < 0 || (rows * columns > 0 && values == nullptr))
        return false;
    for (int r = 0; r < rows; ++r) {
        if (r > 0)
            text += ';';
        for (int c = 0; c < columns; ++c) {
            if (c > 0)
                text += ',';
            // Values lie row by row: with 2 rows of 3, row 1 starts at values[3], giving
            // "1,2,3;4,5,6".
            text += to_string(values[r * columns + c]);
        }
    }
    return true;
}

}  // namespace util
