#pragma once

#include <ctime>
#include <functional>
#include <string>

#include "ExportSettings.h"
#include "creo_toolkit/Toolkit.h"
#include "vyr_api/vyr_api.h"

namespace proe2mb {

// The second road of an assembly out of Creo: the toolkit's CAD model tree is built through the
// flat interface (models, instances, constraints, coordinate systems), the toolkit writes the XML
// text, and Creo writes one STL file per part, or one per rigid sub-assembly, into the geometry
// folder. No command of the plug-in makes one; it is a complete component beside the exporter.
//
// A call that fails skips the item it belongs to and the walk goes on; every toolkit handle taken
// is released and the working directory restored on every way out.
class XMLTranslator {
  public:
    // The application's settings: tolerances, frame export and prefix.
    explicit XMLTranslator(const ExportSettings& settings = ExportSettings());
    virtual ~XMLTranslator();

    // Returns 0, 7 when the host cannot be reached, 1 when the root assembly or its name cannot
    // be read, or the status of the converter or of writing the XML. `xml`, when given, receives
    // the XML text whatever the writer's status.
    int Translate(ProMdl model, const std::string& creoVersion, const std::string& target,
                  const std::string& geometryFolder, std::string* xml = nullptr);
    // The factors that take the model's masses and lengths into the toolkit's units, and the
    // toolkit's units when both are known.
    void SetUnits(ProMdl model);

    double MassFactor() const { return massFactor; }
    double LengthFactor() const { return lengthFactor; }

    void SetMessageFile(const std::wstring& file) { messageFile = file; }
    // The local time of the converter's date text; the system clock unless a test sets one.
    void SetClock(std::function<std::tm()> localTime) { clock = std::move(localTime); }

  private:
    vyrt_handle BuildModelTree(ProMdl root, const std::string& geometryFolder);

    double massFactor = 1.0;
    double lengthFactor = 1.0;
    ExportSettings settings;
    std::wstring messageFile = L"mb_msg.txt";
    std::function<std::tm()> clock;
};

}  // namespace proe2mb
