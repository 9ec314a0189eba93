/*
 * Makes chosen toolkit calls fail during an export and checks what is left behind. Failures are
 * registered on the session before the export starts, by call name and mostly with the key of one
 * object. Depending on the call, the export then either stops with a message, closing the elements
 * it had open except the root, or leaves out one item and goes on. Most tests use runExport, which
 * returns the message in its result; two drive XMLExporter directly and catch what it throws. The
 * toolkit's allocations and the current directory are checked after failures as well.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>

#include "TestSupport.h"
#include "platform/Path.h"
#include "platform/ScopedEnvironment.h"

using namespace creo_test;

namespace {

// ROOT > L1 (component 1) > L2 (component 2) > P (component 3), and a second part Q at the root.
struct DeepSession {
    creo::Session session;
    creo::Model& root = session.addAssembly(L"ROOT");
    creo::Model& l1 = session.addAssembly(L"L1");
    creo::Model& l2 = session.addAssembly(L"L2");
    creo::Model& p = session.addPart(L"P");
    creo::Model& q = session.addPart(L"Q");
    DeepSession() {
        p.geometry = textGeometry();
        q.geometry = textGeometry();
        p.versionStamp = "4";
        // Models are placed by pointer, so L1 and L2 can be filled after they are placed, and what
        // they hold still appears in the export.
        root.addComponent(&l1, L"", 1);
        l1.addComponent(&l2, L"", 2);
        l2.addComponent(&p, L"", 3).constraints.push_back(constraint(PRO_ASM_FIX));
        root.addComponent(&q, L"", 4);
    }
};

struct FailureCase {
    std::string call;
    // Key of the object whose call fails: a model name such as Q, or an assembly and a component
    // id, so that L2:3 is P inside L2.
    std::string object;
    // Not always the name in call followed by "failed": ProSolidMassPropertyWithDensityGet is
    // reported as ProSolidMassPropertyGet.
    std::string failure;
    std::vector<std::string> lastLines;
};

class FailureClosing : public ::testing::TestWithParam<FailureCase> {};

}  // namespace

TEST_P(FailureClosing, OpenElementsAreClosedButNotTheRoot) {
    const FailureCase& c = GetParam();
    // The last row of the table expects an empty user in the Created element, so the name must not
    // come from the environment of whoever runs the test.
    platform::ScopedEnvironment env({});
    DeepSession s;
    s.session.failures().fail(c.call, c.object);
    TempFolder folder;
    const std::string before = platform::currentDirectory();
    ExportResult result = runExport(s.root, folder.path(), "out");
    EXPECT_EQ(result.failure, c.failure);
    // The export changes into the output folder, so it has to change back on the failure path too.
    EXPECT_EQ(platform::currentDirectory(), before);
    std::vector<std::string> all = lines(result.xml);
    // Has to be an ASSERT: with fewer lines than expected, the subtraction below would step before
    // the start of the vector.
    ASSERT_GE(all.size(), c.lastLines.size());
    std::vector<std::string> tail(all.end() - c.lastLines.size(), all.end());
    EXPECT_EQ(tail, c.lastLines) << result.xml;
    EXPECT_EQ(s.session.liveAllocations(), 0u);
}

// In the first row the failure hits P, three instances deep, so three Instance end tags follow,
// for P, L2 and L1, and then those of the tree and the root assembly. In the last row only the
// root element is open, so the XML just stops after Created.
INSTANTIATE_TEST_SUITE_P(
    Table, FailureClosing,
    ::testing::Values(
        FailureCase{"ProAsmcomppathTrfGet",
                    "L2:3",
                    "ProAsmcomppathTrfGet failed",
                    {"<Instance name=\"P\" grounded=\"true\" uid=\"3\" entityUid=\"P_prt\">", "</Instance>",
                     "</Instance>", "</Instance>", "</InstanceTree>", "</RootAssembly>"}},
        FailureCase{"ProAsmcomppathInit",
                    "ROOT",
                    "ProAsmcomppathInit failed",
                    {"<Instance name=\"L1\" uid=\"1\" entityUid=\"L1_asm\" rigid=\"true\">", "</Instance>",
                     "</InstanceTree>", "</RootAssembly>"}},
        FailureCase{"ProSolidMassPropertyWithDensityGet",
                    "Q",
                    "ProSolidMassPropertyGet failed",
                    {"<Part name=\"Q\" uid=\"Q_prt\">",
                     "<PartFile name=\"Q.prt\" type=\"ProEngineer Part\"/>", "</Part>", "</Parts>"}},
        FailureCase{"ProUnitsystemTypeGet",
                    "L2",
                    "ProUnitsystemTypeGet failed",
                    {"<Assembly name=\"L2\" uid=\"L2_asm\">", "</Assembly>", "</Assemblies>"}},
        FailureCase{"ProMdlPrincipalunitsystemGet",
                    "ROOT",
                    "ProMdlPrincipalunitsystemGet failed",
                    {"<Created by=\"\" on=\"12/17/26||11:45:52\" using=\"Kestrane Multibody Link "
                     "Version 7.4\" from=\"Pro/Engineer 9.0 - M120\"/>"}}));

TEST(FailureClosing, ComponentWhoseModelCannotBeReadIsLeftOutWithEverythingBelow) {
    DeepSession s;
    s.session.failures().fail("ProAsmcompMdlGet", "ROOT:1");
    TempFolder folder;
    ExportResult result = runExport(s.root, folder.path(), "out");
    ASSERT_EQ(result.failure, "");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(result.xml.c_str()));
    pugi::xml_node tree = doc.first_element_by_path("KestraneMultibodyImportXML/RootAssembly/InstanceTree");
    EXPECT_STREQ(tree.child("Instance").attribute("name").value(), "Q");
    EXPECT_FALSE(tree.child("Instance").next_sibling("Instance"));
    // P is placed only below L1, so losing L1 must also keep P out of the part list, not just out
    // of the tree.
    EXPECT_FALSE(doc.first_element_by_path("KestraneMultibodyImportXML/Parts")
                     .find_child_by_attribute("Part", "name", "P"));
}

TEST(FailureClosing, FailedVisibilityVersionAndAppearanceLeaveOutOnlyTheirPart) {
    DeepSession s;
    // Q needs an appearance and a version stamp of its own, or their absence from the XML would
    // prove nothing about the failed reads.
    s.q.appearance = creo::Appearance{};
    s.q.versionStamp = "2";
    s.session.failures().fail("ProFeatureVisibilityGet", "ROOT:4");
    s.session.failures().fail("ProVerstampStringGet");
    s.session.failures().fail("ProSurfaceSideAppearancepropsGet", "Q");
    TempFolder folder;
    ExportResult result = runExport(s.root, folder.path(), "out");
    ASSERT_EQ(result.failure, "");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(result.xml.c_str()));
    pugi::xml_node q = doc.first_element_by_path("KestraneMultibodyImportXML/RootAssembly/InstanceTree")
                           .find_child_by_attribute("Instance", "uid", "4");
    // Visibility is not left out when its read fails: Q is written as not visible, although
    // nothing in the session hides it.
    EXPECT_STREQ(q.attribute("visible").value(), "false");
    EXPECT_FALSE(q.child("VisualProperties"));
    pugi::xml_node part = doc.first_element_by_path("KestraneMultibodyImportXML/Parts")
                              .find_child_by_attribute("Part", "name", "Q");
    EXPECT_FALSE(part.attribute("version"));
    // Shows that the part went on being written after its version could not be read.
    EXPECT_TRUE(part.child("MassProperties"));
    EXPECT_EQ(s.session.liveAllocations(), 0u);
}

TEST(OutputFiles, XmlThatCannotBeOpenedThrowsNamingTheFileAndWritesNothing) {
    DeepSession s;
    TempFolder folder;
    const std::string missing = folder.file("no/such/folder");
    XMLExporter exporter(missing, "out.xml", s.root.handle());
    // Export throws a plain std::string. An exception of another type would pass this handler and
    // be reported by GoogleTest as a failure of the test.
    try {
        exporter.Export();
        FAIL() << "no failure";
    } catch (const std::string& failure) {
        EXPECT_NE(failure.find(missing + "/out.xml"), std::string::npos) << failure;
    }
    // The XML file has to be opened before the first geometry export, or a bad folder would be
    // noticed only after geometry had been written.
    EXPECT_TRUE(s.session.exportCalls().empty());
}

TEST(OutputFiles, XmlThatCannotBeWrittenCompletelyThrowsNamingTheFile) {
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    DeepSession s;
    TempFolder folder;
    // Through the link the file opens normally, but writing to /dev/full fails as on a full disk.
    // Buffered output may notice this only when it is flushed, so a check made at opening is not
    // enough.
    std::filesystem::create_symlink("/dev/full", folder.file("out.xml"));
    XMLExporter exporter(folder.path(), "out.xml", s.root.handle());
    try {
        exporter.Export();
        FAIL() << "an incomplete file was reported as written";
    } catch (const std::string& failure) {
        EXPECT_NE(failure.find("written completely"), std::string::npos) << failure;
        EXPECT_NE(failure.find(folder.file("out.xml")), std::string::npos) << failure;
    }
}

TEST(OutputFiles, FailedChangeIntoTheOutputFolderThrowsBeforeAnyGeometryIsWritten) {
    DeepSession s;
    TempFolder folder;
    // Tied to the output folder's path, so a change to any other directory still works.
    s.session.failures().fail("ProDirectoryChange", folder.path());
    const std::string before = platform::currentDirectory();
    ExportResult result = runExport(s.root, folder.path(), "out");
    EXPECT_EQ(result.failure, "ProDirectoryChange failed");
    EXPECT_TRUE(s.session.exportCalls().empty());
    EXPECT_EQ(platform::currentDirectory(), before);
}

TEST(OutputFiles, GeometryFilesLandInTheOutputFolderAndTheDirectoryIsRestored) {
    DeepSession s;
    TempFolder folder;
    const std::string before = platform::currentDirectory();
    ExportResult result = runExport(s.root, folder.path(), "out");
    ASSERT_EQ(result.failure, "");
    EXPECT_TRUE(fileExists(folder.file("p_prt.step")));
    EXPECT_TRUE(fileExists(folder.file("q_prt.step")));
    EXPECT_EQ(platform::currentDirectory(), before);
    EXPECT_EQ(s.session.liveAllocations(), 0u);
}

// Whichever read fails, at whichever point of the walk, the file lacks only the root end tag: no
// start tag is left half written and every element opened is closed.
TEST(FailureClosing, AnyFailedReadLeavesOnlyTheRootUnclosed) {
    const std::vector<std::pair<std::string, std::string>> calls = {
        {"ProMdlMdlnameGet", "ProMdlMdlnameGet failed"},
        {"ProMdlTypeGet", "ProMdlTypeGet failed"},
        {"ProSolidFeatVisit", "ProSolidFeatVisit failed"},
        {"ProMdlPrincipalunitsystemGet", "ProMdlPrincipalunitsystemGet failed"},
        {"ProUnitsystemTypeGet", "ProUnitsystemTypeGet failed"},
        {"ProAsmcomppathTrfGet", "ProAsmcomppathTrfGet failed"},
        {"ProSolidMassPropertyWithDensityGet", "ProSolidMassPropertyGet failed"},
    };
    for (const auto& [call, failure] : calls) {
        bool failedSomewhere = false;
        // Each round lets one more call succeed before the failure, which moves it along the walk.
        // For a call made three times, rounds 0, 1 and 2 fail, and round 3 exports without failure
        // and ends the loop.
        for (int passFirst = 0;; ++passFirst) {
            SCOPED_TRACE(call + " after " + std::to_string(passFirst));
            platform::ScopedEnvironment env({});
            DeepSession s;
            s.session.failures().failAfter(call, passFirst);
            TempFolder folder;
            ExportResult result = runExport(s.root, folder.path(), "out");
            if (result.failure.empty())
                break;
            failedSomewhere = true;
            EXPECT_EQ(result.failure, failure);
            pugi::xml_document doc;
            // Adding the root's end tag must give a document that parses. With any other element
            // still open the end tags would not match, and pugixml would refuse it.
            EXPECT_TRUE(doc.load_string((result.xml + "</KestraneMultibodyImportXML>\n").c_str()))
                << result.xml;
            EXPECT_EQ(s.session.liveAllocations(), 0u);
        }
        // A call the walk never makes would leave the loop in round 0 with nothing tested.
        EXPECT_TRUE(failedSomewhere) << call;
    }
}
