#pragma once

#include <string>
#include <vector>

// One entry of the error report that lists a constraint or joint the export could not translate:
//   "Constrained Instances: 'a', 'b'"   (or "Jointed Instances: "; "Unknown" when no names)
//   "Constraint Name: <name>"           (or "Joint Name: ")
//   "Error Details: <details>"
//   81 hyphens
// each line ending with "\n". A report is its entries joined with nothing between them. Names and
// texts are taken as they are.
std::string FormatErrorEntry(const std::vector<std::string>& instanceNames, const std::string& name,
                             const std::string& details, bool constraint);
