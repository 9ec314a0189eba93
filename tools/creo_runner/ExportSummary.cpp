/*
 * Reads an exported XML file and counts its instances, parts and geometry files, then turns the
 * counts into lines to print. summarizeExport walks the tree through count and looks for an error
 * report beside the XML; formatSummary only formats what it is given.
 */
#include "ExportSummary.h"

#include <pugixml.hpp>

#include <filesystem>

namespace {

// Recurses into every child, whatever its name, so elements are counted at any depth.
void count(const pugi::xml_node& node, ExportSummary& summary, const std::filesystem::path& folder) {
    for (pugi::xml_node child : node.children()) {
        std::string name = child.name();
        if (name == "Instance") {
            ++summary.instances;
        } else if (name == "Part") {
            ++summary.parts;
        } else if (name == "GeometryFile") {
            // Names are resolved against the XML's own folder. Each mention counts, so a file
            // named twice adds two.
            if (std::filesystem::exists(folder / child.attribute("name").value()))
                ++summary.geometryFiles;
            else
                ++summary.missingGeometry;
        }
        count(child, summary, folder);
    }
}

}  // namespace

ExportSummary summarizeExport(const std::string& xmlPath) {
    ExportSummary summary;
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_file(xmlPath.c_str());
    // Covers a file that cannot be opened as well as broken XML; readable is not set and the
    // parser's reason is kept.
    if (!parsed) {
        summary.error = parsed.description();
        return summary;
    }
    summary.readable = true;
    std::filesystem::path path(xmlPath);
    count(document, summary, path.parent_path());
    // For out/arm.xml this is out/arm_error.txt.
    std::filesystem::path report = path.parent_path() / (path.stem().string() + "_error.txt");
    if (std::filesystem::exists(report))
        summary.errorReport = report.string();
    return summary;
}

std::vector<std::string> formatSummary(const std::string& xmlPath, const ExportSummary& summary) {
    std::vector<std::string> lines{"xml: " + xmlPath};
    if (!summary.readable) {
        lines.push_back("not readable: " + summary.error);
        return lines;
    }
    lines.push_back("instances: " + std::to_string(summary.instances));
    lines.push_back("parts: " + std::to_string(summary.parts));
    std::string geometry = "geometry files: " + std::to_string(summary.geometryFiles);
    // With 3 files found and 1 missing the line reads "geometry files: 3 (1 named but missing)".
    if (summary.missingGeometry > 0)
        geometry += " (" + std::to_string(summary.missingGeometry) + " named but missing)";
    lines.push_back(geometry);
    lines.push_back("error report: " +
                    (summary.errorReport.empty() ? std::string("none") : summary.errorReport));
    return lines;
}
