// Every example fixture through the Inventor road: a description that parses, and geometry files
// that exist and hold the part's solid.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <set>

#include "fixture/FixtureLoader.h"
#include "fixture/GeometryCache.h"
#include "inventor/FixtureSession.h"
#include "support/ExportRun.h"
#include "support/TempFolder.h"

namespace {

// Directory iteration has no defined order, so the paths are sorted to give the same sequence on
// each run. Subfolders are not entered.
std::vector<std::string> examples() {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(INVENTOR_EXPORT_EXAMPLES_DIR))
        if (entry.path().extension() == ".json")
            paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

TEST(Examples, EveryExampleExportsAndNamesOnlyFilesThatExist) {
    const std::vector<std::string> paths = examples();
    // With no fixtures the loops below would run zero times and the test would pass without
    // checking anything.
    ASSERT_FALSE(paths.empty());
    // Created outside both loops and handed to each session, so the one cache serves all the
    // fixtures in both formats.
    auto cache = std::make_shared<fixture::GeometryCache>();
    for (const GeometryFormat format : {GeometryFormat::STEP, GeometryFormat::STL}) {
        for (const std::string& path : paths) {
            const fixture::Fixture loaded = fixture::loadFixture(path);
            inventor::Session session;
            inventor::fillSession(session, loaded, cache);
            // A new folder for each run keeps a geometry file of an earlier example or of the
            // other format from satisfying the file check below.
            TempFolder out;
            const ExportRun run = runExport(session, out.file(loaded.root + ".xml"), format);
            // A finished export, with or without an error report.
            EXPECT_TRUE(run.succeeded() || run.endedWith(1033)) << path << ": " << run.failure;
            pugi::xml_document document;
            ASSERT_TRUE(document.load_string(run.xml.c_str())) << path;
            const pugi::xml_node root = document.child("KestraneMultibodyImportXML");
            std::set<std::string> parts;
            for (const pugi::xml_node part : root.child("Parts").children("Part")) {
                // The uids are gathered here for the instance check further down, which needs the
                // complete set of parts first.
                parts.insert(part.attribute("uid").value());
                const pugi::xml_node file = part.child("GeometryFile");
                ASSERT_TRUE(file) << path << ": " << part.attribute("name").value();
                EXPECT_STREQ(file.attribute("type").value(), format == GeometryFormat::STEP ? "STEP" : "STL");
                // The name in the description is resolved against the folder the XML was written
                // to, so it has to be relative to that folder.
                EXPECT_TRUE(std::filesystem::is_regular_file(out.file(file.attribute("name").value())))
                    << path << ": " << file.attribute("name").value();
            }
            EXPECT_FALSE(parts.empty()) << path;
            // Every instance names a model the description holds.
            for (const pugi::xpath_node instance : document.select_nodes("//Instance")) {
                // An absent attribute reads as an empty string. An instance is first looked up
                // among the assemblies by entityUid. Failing that, it must match a part, by
                // transientUid if it has one and otherwise by entityUid.
                const std::string entity = instance.node().attribute("entityUid").value();
                const std::string transient = instance.node().attribute("transientUid").value();
                if (root.child("Assemblies").find_child_by_attribute("Assembly", "uid", entity.c_str()))
                    continue;
                EXPECT_TRUE(parts.count(transient.empty() ? entity : transient) != 0)
                    << path << ": " << entity;
            }
        }
    }
}

}  // namespace
