/*
 * Runs one assembly through the XML translator, then parses the returned text back into a toolkit
 * tree and counts what that tree holds, so the reported numbers come from the text itself.
 */
#include "TranslatorRun.h"

#include <filesystem>
#include <functional>

#include "ExportSettings.h"
#include "XMLTranslator.h"
#include "vyr_toolkit/Cad2MB.h"
#include "vyr_toolkit/CadModel.h"
#include "vyr_toolkit/CadModelRef.h"
#include "vyr_toolkit/CadUnit.h"

namespace {

// Instances and constraints of the whole tree.
std::string counts(const vyr_toolkit::CadModel& root) {
    // The root is not an instance but its constraints count. A sub-assembly with 3 parts placed
    // twice gives 2 + 2 * 3 = 8 instances.
    std::size_t instances = 0, constraints = 0;
    std::function<void(const vyr_toolkit::CadModel&)> walk = [&](const vyr_toolkit::CadModel& model) {
        constraints += model.getConstrains().size();
        for (const auto& ref : model.getCadModelRefs()) {
            ++instances;
            walk(*ref->placedModel());
        }
    };
    walk(root);
    return std::to_string(instances) + " instances, " + std::to_string(constraints) + " constraints";
}

}  // namespace

int runTranslator(ProMdl root, const std::string& version, const std::string& folder, const std::string& name,
                  std::vector<std::string>& lines) {
    const std::string target = (std::filesystem::path(folder) / (name + "_translator.xml")).string();
    // The absolute folder: Creo is told to change into it.
    const std::string geometry = std::filesystem::absolute(folder).string();
    proe2mb::XMLTranslator translator(ExportSettings::FromEnvironment());
    std::string xml;
    const int status = translator.Translate(root, version, target, geometry, &xml);
    lines.push_back("translator: result " + std::to_string(status) + ", " + target);
    VyrtError read = VYRT_UNKNOWN_ERROR;
    vyr_toolkit::CadUnit units;
    // Parses the text handed back through `xml`, whatever the status was. With no tree the counts
    // line is left out, and the caller still gets the translator's status.
    boost::shared_ptr<vyr_toolkit::Cad2MB> tree = vyr_toolkit::Cad2MB::readFromXML(read, xml, units);
    if (tree)
        lines.push_back("translator: " + counts(*tree->getRoot()));
    return status;
}
