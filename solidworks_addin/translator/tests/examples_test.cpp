/*
 * Exports each JSON fixture of the examples folder and checks that the XML parses and that the
 * geometry files it names were really written. Each example runs through exportFixture, which
 * makes an application of its own, so no open document carries over from one example to the next.
 */
#include <pugixml.hpp>

#include "TranslatorTest.h"

namespace {

using ExamplesTest = TranslatorTest;

// Every example opens in the SolidWorks stand-in and exports completely, with a geometry file for
// each part element.
TEST_F(ExamplesTest, EveryExampleExportsIntoItsFolder) {
    std::vector<std::filesystem::path> examples;
    for (const auto& entry : std::filesystem::directory_iterator(sourcePath("examples")))
        if (entry.path().extension() == ".json")
            examples.push_back(entry.path());
    // Keeps an empty or wrong folder from passing, as the loop would then check nothing.
    ASSERT_GE(examples.size(), 3u);
    for (const std::filesystem::path& example : examples) {
        // A folder for each example, so files with equal part names do not stand in for one
        // another.
        const std::string out = folder + "/" + example.stem().string();
        std::filesystem::create_directories(out);
        SwExportOptions options;
        options.exportFrames = true;
        const SwExportOutcome outcome = exportFixture(fixture::loadFixture(example.string()), out, options);
        ASSERT_FALSE(outcome.failed) << example << ": " << outcome.text;
        pugi::xml_document parsed;
        ASSERT_TRUE(parsed.load_file(outcome.xmlPath.c_str())) << example;
        const pugi::xml_node parts = parsed.child("KestraneMultibodyImportXML").child("Parts");
        EXPECT_TRUE(parts.first_child()) << example;
        for (const pugi::xml_node part : parts.children("Part")) {
            const std::string file = part.child("GeometryFile").attribute("name").value();
            EXPECT_TRUE(std::filesystem::exists(out + "/" + file)) << example << ": " << file;
        }
    }
}

}  // namespace
