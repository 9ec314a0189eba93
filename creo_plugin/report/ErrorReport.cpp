/*
 * Builds one report entry by appending to a string, with the flag choosing the labels of the first
 * two lines.
 */
#include "ErrorReport.h"

std::string FormatErrorEntry(const std::vector<std::string>& instanceNames, const std::string& name,
                             const std::string& details, bool constraint) {
    std::string entry = constraint ? "Constrained Instances: " : "Jointed Instances: ";
    // Only an empty list gives "Unknown". An empty name inside a list keeps its quotes, so {"",
    // "7"} gives "'', '7'".
    if (instanceNames.empty()) {
        entry += "Unknown";
    } else {
        for (std::size_t i = 0; i < instanceNames.size(); ++i) {
            if (i != 0)
                entry += ", ";
            entry += '\'';
            entry += instanceNames[i];
            entry += '\'';
        }
    }
    entry += '\n';
    entry += constraint ? "Constraint Name: " : "Joint Name: ";
    entry += name;
    entry += '\n';
    entry += "Error Details: ";
    entry += details;
    entry += '\n';
    entry += std::string(81, '-');
    entry += '\n';
    return entry;
}
