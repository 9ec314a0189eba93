/*
 * Checks the summary made from an exported XML file: its element counts, the geometry files it
 * names and the error report beside it. Each test writes small files into a temporary folder, so
 * the expected numbers can be counted from the text in the test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "ExportSummary.h"
#include "testsupport/TempFolder.h"

namespace {

// The temporary stream closes at the end of the statement, so the file is complete before it is
// read.
void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(ExportSummary, CountsAtEveryDepthAndChecksEachGeometryFile) {
    testsupport::TempFolder folder;
    // Only this geometry file exists; b_prt.stl is named in the XML but never written, which gives
    // one found and one missing.
    writeFile(folder.file("a_prt.stl"), "solid\n");
    writeFile(folder.file("a.xml"),
              "<?xml version=\"1.0\"?>\n<Root><Parts><Part><GeometryFile name=\"a_prt.stl\"/></Part>"
              "<Part><GeometryFile name=\"b_prt.stl\"/><Frames><Frame/><Frame/></Frames></Part></Parts>"
              "<InstanceTree><Instance><Instance/><Instance><Instance/></Instance></Instance></InstanceTree>"
              "<!-- <Instance/> --><Text>&lt;Part&gt;</Text></Root>\n");
    const ExportSummary summary = summarizeExport(folder.file("a.xml"));
    ASSERT_TRUE(summary.readable) << summary.error;
    // One outer instance, its two children and one grandchild. The instance inside the XML comment
    // and the escaped Part in the text must not count.
    EXPECT_EQ(summary.instances, 4);
    EXPECT_EQ(summary.parts, 2);
    EXPECT_EQ(summary.frames, 2);
    EXPECT_EQ(summary.geometryFiles, 1);
    EXPECT_EQ(summary.missingGeometry, 1);
    EXPECT_EQ(summary.errorReport, "");

    // The report is found by name: a.xml leads to a_error.txt.
    writeFile(folder.file("a_error.txt"), "report\n");
    EXPECT_EQ(summarizeExport(folder.file("a.xml")).errorReport, folder.file("a_error.txt"));
}

TEST(ExportSummary, ALongDescriptionIsCountedWhole) {
    testsupport::TempFolder folder;
    // Many times the block the pass reads at a time, with tags across the block ends.
    std::string text = "<?xml version=\"1.0\"?>\n<Root>";
    for (int i = 0; i < 30000; ++i)
        text += "<Instance id=\"" + std::to_string(i) + "\"/>\n";
    writeFile(folder.file("long.xml"), text + "</Root>\n");
    const ExportSummary summary = summarizeExport(folder.file("long.xml"));
    ASSERT_TRUE(summary.readable) << summary.error;
    EXPECT_EQ(summary.instances, 30000);
}

TEST(ExportSummary, ADescriptionThatIsNotWellFormedOrAbsentIsNotReadable) {
    testsupport::TempFolder folder;
    // Cut off inside the document, as an export that failed half-way leaves it.
    writeFile(folder.file("cut.xml"), "<?xml version=\"1.0\"?>\n<Root><Instance><Instance/>");
    for (const std::string& path : {folder.file("cut.xml"), folder.file("absent.xml")}) {
        const ExportSummary summary = summarizeExport(path);
        EXPECT_FALSE(summary.readable) << path;
        EXPECT_FALSE(summary.error.empty()) << path;
        // cut.xml holds two instance tags before it breaks off, yet partial counts must not be
        // reported.
        EXPECT_EQ(summary.instances, 0) << path;
        EXPECT_EQ(formatSummary(path, summary).back(), "not readable: " + summary.error);
    }
}

}  // namespace
