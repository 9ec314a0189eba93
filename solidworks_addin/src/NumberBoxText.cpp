/*
 * Converts between doubles and number box text in the same way under any process locale. Parsing
 * narrows step by step: lower-case the text, refuse characters, count "e" and ".", split into
 * pieces, and only then convert. Formatting measures first and prints second. Both directions hold
 * a ClassicNumericLocale while the C library works, so the decimal sign is a point.
 */
#include "NumberBoxText.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <locale.h>
#include <vector>

namespace sldwks2mb {

namespace {

// Holds the lower-case letters except "e", so the text must be lower-cased before the search. This
// also keeps out forms that sscanf would accept, such as "inf", "nan" and "0x1f".
constexpr const char* kRefusedCharacters = "abcdfghijklmnopqrstuvwxyz#$%*()!@_=";
constexpr const char* kPieceSeparators = " ,\t\n";

// Runs the C library's number conversions of this thread in the classic locale for one scope.
class ClassicNumericLocale {
  public:
    ClassicNumericLocale() : classic_(newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr))) {
        // uselocale affects the calling thread only and returns the locale to go back to. If
        // newlocale failed, the thread keeps its locale and the destructor does nothing.
        if (classic_ != static_cast<locale_t>(nullptr))
            previous_ = uselocale(classic_);
    }
    ~ClassicNumericLocale() {
        if (classic_ != static_cast<locale_t>(nullptr)) {
            // The thread must leave the locale before it is freed.
            uselocale(previous_);
            freelocale(classic_);
        }
    }
    // A copy would free the same locale twice.
    ClassicNumericLocale(const ClassicNumericLocale&) = delete;
    ClassicNumericLocale& operator=(const ClassicNumericLocale&) = delete;

  private:
    locale_t classic_;
    locale_t previous_ = static_cast<locale_t>(nullptr);
};

std::string LowerAscii(std::string text) {
    // Works on the byte range instead of calling tolower, so the locale has no influence.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::vector<std::string> SplitPieces(const std::string& text) {
    std::vector<std::string> pieces;
    // A run of separators counts as one, and those at the ends give no empty piece: " 1,,2 "
    // yields "1" and "2", and separators alone yield nothing.
    std::string::size_type start = text.find_first_not_of(kPieceSeparators);
    while (start != std::string::npos) {
        std::string::size_type end = text.find_first_of(kPieceSeparators, start);
        pieces.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? end : text.find_first_not_of(kPieceSeparators, end);
    }
    return pieces;
}

}  // namespace

std::optional<double> ParseNumberBoxText(const std::string& narrowText) {
    std::string text = LowerAscii(narrowText);
    if (text.find_first_of(kRefusedCharacters) != std::string::npos)
        return std::nullopt;
    if (std::count(text.begin(), text.end(), 'e') > 1 || std::count(text.begin(), text.end(), '.') > 1)
        return std::nullopt;
    std::vector<std::string> pieces = SplitPieces(text);
    // The comma is a separator, so "1,5" makes two pieces and is refused instead of being read as
    // 1.
    if (pieces.size() != 1)
        return std::nullopt;
    ClassicNumericLocale classic;
    double value = 0;
    // sscanf stops at the first character that does not fit and still reports success, so "5-3" is
    // read as 5.
    if (std::sscanf(pieces.front().c_str(), "%lf", &value) != 1)
        return std::nullopt;
    return value;
}

std::string FormatNumberBoxValue(const std::string& format, double value) {
    ClassicNumericLocale classic;
    // With a null buffer snprintf only reports the length. The buffer gets one byte more for the
    // terminator, which the resize removes again: 0.5 with "%g" has length 3 and needs 4 bytes.
    int length = std::snprintf(nullptr, 0, format.c_str(), value);
    if (length < 0)
        return std::string();
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), format.c_str(), value);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

}  // namespace sldwks2mb
