#pragma once

#include <optional>
#include <string>

namespace sldwks2mb {

// What the settings page accepts as a number: the text lower-cased, without any letter but "e" or
// any of the signs "#$%*()!@_=", with at most one "e" and one ".", forming exactly one piece
// between blanks, commas, tabs and line feeds, and starting with a number as "%lf" reads it. Read
// in the classic locale, whatever the process locale is. Texts of any length are read whole.
std::optional<double> ParseNumberBoxText(const std::string& narrowText);

// `value` printed with a printf format for one double (such as "%g") in the classic locale.
std::string FormatNumberBoxValue(const std::string& format, double value);

}  // namespace sldwks2mb
