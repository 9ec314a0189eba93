/*
 * Judges one run from its RoadRun record and gathers what is wrong into a single text, joined by
 * "; ", so one run can show several problems. The XML and its geometry files are examined only
 * when success was reported.
 */
#include "sweep/OutcomeCheck.h"

#include <filesystem>
#include <pugixml.hpp>

namespace sweep {

namespace {

void add(std::string& faults, const std::string& fault) {
    faults += (faults.empty() ? "" : "; ") + fault;
}

// Every geometry file the description names lies beside it and holds data.
void checkNamedFiles(const pugi::xml_document& document, const std::filesystem::path& xml,
                     std::string& faults) {
    // The root is matched by any name, so only the levels below it are fixed.
    for (const pugi::xpath_node& node : document.select_nodes("/*/Parts/Part/GeometryFile")) {
        const std::string name = node.node().attribute("name").value();
        const std::filesystem::path file = xml.parent_path() / name;
        std::error_code error;
        // The error_code overloads keep a missing file from throwing. A failed size query returns
        // the largest value, not 0, so it isn't taken for an empty file.
        if (name.empty() || !std::filesystem::is_regular_file(file, error))
            add(faults, "the XML names \"" + name + "\", which does not exist");
        else if (std::filesystem::file_size(file, error) == 0)
            add(faults, "the XML names \"" + name + "\", which is empty");
    }
}

}  // namespace

std::string checkOutcome(const RoadRun& run) {
    std::string faults;
    if (run.leakedObjects != 0)
        add(faults, std::to_string(run.leakedObjects) + " stand-in objects left alive");
    if (run.reportedSuccess) {
        if (run.reportedFailure)
            add(faults, "reported success and failure");
        pugi::xml_document document;
        const pugi::xml_parse_result parsed = document.load_file(run.xmlPath.c_str());
        // A file cut off before its closing tags fails here.
        if (!parsed)
            add(faults, "reported success, but " + run.xmlPath + " is not complete XML (" +
                            parsed.description() + ")");
        else
            checkNamedFiles(document, run.xmlPath, faults);
    } else if (!run.reportedFailure) {
        add(faults, "reported neither success nor failure");
    }
    return faults;
}

}  // namespace sweep
