#pragma once

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "XMLExporter.h"
#include "creo/Session.h"
#include "testsupport/Files.h"
#include "testsupport/TempFolder.h"

namespace creo_test {

using testsupport::readFile;
using testsupport::TempFolder;

// The example fixtures (".json") of a folder, sorted by path.
std::vector<std::string> exampleFiles(const std::string& folder);
bool fileExists(const std::string& path);

// Geometry whose files are small text files, and whose writes can be refused per file type.
class TextGeometry : public creo::PartGeometry {
  public:
    explicit TextGeometry(creo::MassProperties properties = {}) : properties_(properties) {}
    std::optional<creo::MassProperties> massProperties(double) const override { return properties_; }
    std::optional<creo::Outline> outline() const override { return outline_; }
    bool writeStep(const std::string& path) const override;
    bool writeStl(const std::string& path, double chordHeight, double angleControl) const override;
    creo::Outline outline_{{{0, 0, 0}, {10, 20, 30}}};

  private:
    creo::MassProperties properties_;
};

std::shared_ptr<TextGeometry> textGeometry(double mass = 1.0);

// A placement constraint of the given type code and attribute bits.
creo::Constraint constraint(int type, int attributes = 0);

// The fixed local time 12/17/26 11:45:52.
std::tm fixedTime();

// Runs one export of `root` into `folder` under `fileName` (".xml" appended), with the fixed clock.
struct ExportResult {
    std::string xml;
    std::string errorText;
    std::string failure;  // the thrown text, empty when Export returned
};

struct ExportOptions {
    GeometryFormat format = GeometryFormat::STEP;
    bool exportFrames = false;
    std::string framePrefix = "QORBEL_";
    std::wstring messageFile = L"mb_msg.txt";
    std::string versionText = "9.0 - M120";
};

ExportResult runExport(creo::Model& root, const std::string& folder, const std::string& fileName = "out",
                       const ExportOptions& options = {});

// The lines of a text.
std::vector<std::string> lines(const std::string& text);

}  // namespace creo_test
