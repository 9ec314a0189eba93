/*
 * Shared helpers that run one export with fixed settings and hand back its results as plain text.
 * runExport sets up the exporter, keeps a thrown text apart from a returned one and reads the XML
 * back from the folder. The clock and tolerances are constant, so that outputs can be compared
 * between runs. TextGeometry stands in for real solids by writing short text files.
 */
#include "TestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace creo_test {

std::vector<std::string> exampleFiles(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".json")
            files.push_back(entry.path().string());
    // A directory iterator promises no order, so the paths are sorted to give the same sequence on
    // each run.
    std::sort(files.begin(), files.end());
    return files;
}

bool fileExists(const std::string& path) {
    return std::filesystem::exists(path);
}

bool TextGeometry::writeStep(const std::string& path) const {
    std::ofstream out(path, std::ios::binary);
    out << "STEP " << path << "\n";
    return static_cast<bool>(out);
}

bool TextGeometry::writeStl(const std::string& path, double chordHeight, double) const {
    std::ofstream out(path, std::ios::binary);
    out << "solid " << path << " " << chordHeight << "\nendsolid\n";
    return static_cast<bool>(out);
}

std::shared_ptr<TextGeometry> textGeometry(double mass) {
    creo::MassProperties properties;
    properties.mass = mass;
    // Volume equals mass, which gives a density of 1 for any mass but zero.
    properties.volume = mass;
    return std::make_shared<TextGeometry>(properties);
}

creo::Constraint constraint(int type, int attributes) {
    creo::Constraint c;
    c.type = type;
    c.attributes = attributes;
    return c;
}

std::tm fixedTime() {
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so 126 stands for year 26 of this century and 11
    // for the twelfth month.
    t.tm_year = 126;
    t.tm_mon = 11;
    t.tm_mday = 17;
    t.tm_hour = 11;
    t.tm_min = 45;
    t.tm_sec = 52;
    return t;
}

ExportResult runExport(creo::Model& root, const std::string& folder, const std::string& fileName,
                       const ExportOptions& options) {
    ExportResult result;
    {
        // The inner block destroys the exporter before the XML is read back.
        XMLExporter exporter(folder, fileName + ".xml", root.handle());
        exporter.SetExportFrames(options.exportFrames);
        exporter.SetFramePrefix(options.framePrefix);
        exporter.SetGeometryFormat(options.format);
        exporter.SetMessageFile(options.messageFile);
        exporter.SetTolerances(1e-5, 1e-5, 1e-12);
        exporter.SetVersionText(options.versionText);
        exporter.SetClock(fixedTime);
        // Only a thrown std::string becomes a failure text; any other exception passes on to the
        // test.
        try {
            result.errorText = exporter.Export();
        } catch (const std::string& failure) {
            result.failure = failure;
        }
    }
    result.xml = readFile(folder + "/" + fileName + ".xml");
    return result;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    // A newline at the end of the text adds no empty last line.
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

}  // namespace creo_test
