#include <pugixml.hpp>

#include "TranslatorTest.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first line where two texts differ, for a readable failure.
std::string firstDifference(const std::string& expected, const std::string& actual) {
    std::istringstream a(expected);
    std::istringstream b(actual);
    std::string left;
    std::string right;
    for (int line = 1;; ++line) {
        const bool moreLeft = static_cast<bool>(std::getline(a, left));
        const bool moreRight = static_cast<bool>(std::getline(b, right));
        if (!moreLeft && !moreRight)
            return "no difference";
        if (left != right || moreLeft != moreRight)
            return "line " + std::to_string(line) + ":\n  expected: " + (moreLeft ? left : "<end>") +
                   "\n  actual:   " + (moreRight ? right : "<end>");
    }
}

using WalkTest = TranslatorTest;

// The rig has configurations, flexible and rigid sub-assemblies (one placed both ways), a part placed
// four times in two configurations, hidden and suppressed components, frames, a part file name with
// "^", mates of every supported kind and some that cannot be translated.
TEST_F(WalkTest, RigMatchesItsGoldenDescriptionAndErrorReport) {
    openFile("solidworks_addin/translator/tests/data/rig.json");
    SwExportOptions options;
    options.exportFrames = true;
    const SwExportOutcome outcome = run(options);
    ASSERT_FALSE(outcome.failed) << outcome.text;
    const std::string golden = readFile(sourcePath("solidworks_addin/translator/tests/data/rig.golden.xml"));
    EXPECT_EQ(xml(), golden) << firstDifference(golden, xml());
    const std::string report = readFile(sourcePath("solidworks_addin/translator/tests/data/rig.golden.txt"));
    EXPECT_EQ(outcome.text, report) << firstDifference(report, outcome.text);
    pugi::xml_document parsed;
    EXPECT_TRUE(parsed.load_file((folder + "/out.xml").c_str()));
    // Each Part element's geometry file was written by the save-as into the XML file's folder.
    for (const char* file :
         {"BASE_Default_sldprt.STEP", "BOLT_Default_sldprt.STEP", "BOLT_Long_sldprt.STEP",
          "LINK_Default_sldprt.STEP", "PIN_Default_sldprt.STEP", "vendor-CLAMP_Default_sldprt.STEP"})
        EXPECT_TRUE(std::filesystem::exists(folder + "/" + file)) << file;
}

}  // namespace
