#pragma once

#include <string>
#include <vector>

// What one exported description holds, counted from the XML file and its folder.
struct ExportSummary {
    bool readable = false;
    std::string error;
    int instances = 0;        // Instance elements at every depth
    int parts = 0;            // Part elements
    int frames = 0;           // Frame elements (exported coordinate systems)
    int geometryFiles = 0;    // GeometryFile elements whose file lies beside the XML file
    int missingGeometry = 0;  // GeometryFile elements whose file is missing
    std::string errorReport;  // the error report beside the XML file, empty when there is none
};

ExportSummary summarizeExport(const std::string& xmlPath);
std::vector<std::string> formatSummary(const std::string& xmlPath, const ExportSummary& summary);
