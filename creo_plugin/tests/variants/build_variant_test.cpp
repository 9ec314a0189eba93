// Compiled into the tests of every build of the exporter; each expectation names the build it
// holds for.
#include <gtest/gtest.h>

#include <map>

#include "ConstraintScene.h"
#include "TestSupport.h"
#include "mbixml.h"
#include "platform/ScopedEnvironment.h"

using namespace creo_test;

namespace {

#if defined(CREO_PLUGIN_OLDER_BUILD)
// With release 0 the comparisons with 70 and 90 below are false, so the older build lands on the
// side of the plain toolkit calls. Both branches of this file define the same two constants, which
// lets one test source compile in either kind of build.
constexpr bool kOlder = true;
constexpr int kRelease = 0;
#else
constexpr bool kOlder = false;
// The build has to define CREO_PLUGIN_RELEASE as an integer constant, or this line does not
// compile.
constexpr int kRelease = CREO_PLUGIN_RELEASE;
#endif

// One bolt, grounded by a fix constraint, is enough to reach mass properties, appearance,
// constraint reading and geometry export in a single run. The session comes first because root and
// part refer to models it holds.
struct OnePart {
    creo::Session session;
    creo::Model& root = session.addAssembly(L"ROOT");
    creo::Model& part = session.addPart(L"BOLT");
    OnePart() {
        // This 3.0 comes back as the written mass of 3.
        part.geometry = textGeometry(3.0);
        part.appearance = creo::Appearance{};
        root.addComponent(&part, L"B", 1).constraints.push_back(constraint(PRO_ASM_FIX));
    }
};

}  // namespace

// Looks at the recorded toolkit call as well as the XML, since the written mass is 3 whichever
// call supplied it.
TEST(BuildVariant, MassPropertiesAreAskedAsTheReleaseAsks) {
    OnePart s;
    TempFolder folder;
    ExportResult result = runExport(s.root, folder.path());
    ASSERT_EQ(result.failure, "");
    // Has to stop the test on a mismatch, because front() is undefined on an empty list.
    ASSERT_EQ(s.session.massCalls().size(), 1u);
    const creo::MassCall& call = s.session.massCalls().front();
    EXPECT_FALSE(call.csysNamed);
    // Only release 70 sends a density along with its request; the older build and the other
    // releases use the plain call.
    if (!kOlder && kRelease == 70) {
        EXPECT_EQ(call.call, "ProSolidMassPropertyWithDensityGet");
        EXPECT_EQ(call.mode, 2);
        // Compared exactly, so the constant must reach the toolkit unrounded.
        EXPECT_EQ(call.density, 7.827082027977746e-9);
    } else {
        EXPECT_EQ(call.call, "ProSolidMassPropertyGet");
    }
    EXPECT_NE(result.xml.find("<Mass>3</Mass>"), std::string::npos);
    EXPECT_EQ(s.session.liveAllocations(), 0u);
}

// Release 90 differs in both calls, the file writer and the constraint query; the other releases
// and the older build share the other pair.
TEST(BuildVariant, StepWriterAndConstraintQueryFollowTheRelease) {
    OnePart s;
    TempFolder folder;
    ExportResult result = runExport(s.root, folder.path());
    ASSERT_EQ(result.failure, "");
    ASSERT_EQ(s.session.exportCalls().size(), 1u);
    EXPECT_EQ(s.session.exportCalls().front().call,
              kRelease == 90 ? "ProOutputFileMdlnameWrite" : "ProOutputFileWrite");
    EXPECT_EQ(s.session.exportCalls().front().type, 22);
    // Both sides are booleans, so these two lines together require that the release's own query
    // was made and that the other was not.
    EXPECT_EQ(s.session.callCount("ProAsmcompConstraintsWithComppathGet") > 0, kRelease == 90);
    EXPECT_EQ(s.session.callCount("ProAsmcompConstraintsGet") > 0, kRelease != 90);
    // Grounded by its fix constraint whichever call read it.
    EXPECT_NE(result.xml.find("grounded=\"true\""), std::string::npos);
}

namespace {

// The three readers of a component's constraints: G (1) is grounded by its fix constraint; C (2)
// is underconstrained, so its mate to the assembly is written; A (3) is mated twice to C and
// welded to it.
struct ConstraintReaders {
    creo::Session session;
    creo::Model& root = session.addAssembly(L"ROOT");
    creo::Model& part = session.addPart(L"BLOCK");
    // The three components place the same model, so the ids in the reference paths, not the names
    // of the planes, tell them apart.
    creo::Component& g = root.addComponent(&part, L"G", 1);
    creo::Component& c = root.addComponent(&part, L"C", 2);
    creo::Component& a = root.addComponent(&part, L"A", 3);

    ConstraintReaders() {
        part.geometry = textGeometry();
        creo::addGeometryItem(root, planeItem(L"ASM_TOP", {0, 0, 0}, {0, 0, 1}));
        creo::addGeometryItem(part, planeItem(L"TOP", {0, 0, 10}, {0, 0, 1}));
        creo::addGeometryItem(part, planeItem(L"FACE", {0, 0, 0}, {0, 0, -1}));
        g.constraints.push_back(constraint(PRO_ASM_FIX));
        c.underconstrained = true;
        // An empty path means the assembly itself, which owns ASM_TOP; {2} leads to C.
        constrain(root, c, PRO_ASM_MATE, {}, L"ASM_TOP", {2}, L"FACE");
        constrain(root, a, PRO_ASM_MATE, {2}, L"TOP", {3}, L"FACE");
        // With the mate above, A has two constraints, both to C. They come out as one rigid
        // element, not two.
        constrain(root, a, PRO_ASM_ALIGN, {2}, L"FACE", {3}, L"TOP");
    }
};

}  // namespace

// Grounding, weld map and constraint export all read through the release's own call: the other
// call may fail unnoticed, while a failure of its own call leaves out all three.
TEST(BuildVariant, ConstraintsAreReadThroughTheReleasesOwnCall) {
    const std::string own =
        kRelease == 90 ? "ProAsmcompConstraintsWithComppathGet" : "ProAsmcompConstraintsGet";
    const std::string other =
        kRelease == 90 ? "ProAsmcompConstraintsGet" : "ProAsmcompConstraintsWithComppathGet";
    // Failing the other call must change nothing, so the first pass also establishes the normal
    // output of the scene, against which the second pass shows what is lost.
    for (const std::string& failing : {other, own}) {
        SCOPED_TRACE(failing);
        ConstraintReaders s;
        s.session.failures().fail(failing);
        TempFolder folder;
        ExportResult result = runExport(s.root, folder.path());
        // A failed constraint query does not fail the export; it only removes what depended on the
        // answer.
        ASSERT_EQ(result.failure, "");
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(result.xml.c_str()));
        std::vector<std::string> written;
        for (pugi::xml_node node : rootConstraints(doc))
            written.push_back(std::string(node.name()) + " " + node.attribute("name").value());
        pugi::xml_node tree =
            doc.first_element_by_path("KestraneMultibodyImportXML/RootAssembly/InstanceTree");
        // A missing attribute reads as empty text, so an instance without one counts as not
        // grounded.
        const bool grounded =
            std::string(tree.find_child_by_attribute("Instance", "uid", "1").attribute("grounded").value()) ==
            "true";
        if (failing == other) {
            EXPECT_TRUE(grounded);
            // The numbers in a name are the component's id and the index of the element:
            // Coincident_2_0 comes from C and Rigid_3_0 from A. The fix constraint of G has no
            // element of its own and shows only as the grounded attribute.
            EXPECT_EQ(written, (std::vector<std::string>{"Coincident Coincident_2_0", "Rigid Rigid_3_0"}));
        } else {
            EXPECT_FALSE(grounded);
            EXPECT_EQ(written, std::vector<std::string>{});
        }
        // Expected in both passes; a call that is not made is why its failure goes unnoticed.
        EXPECT_EQ(s.session.callCount(other), 0u);
        EXPECT_EQ(s.session.liveAllocations(), 0u);
    }
}

TEST(BuildVariant, NamesAppearanceAndGeneratorTextOfTheOlderBuild) {
    OnePart s;
    TempFolder folder;
    ExportResult result = runExport(s.root, folder.path());
    ASSERT_EQ(result.failure, "");
    EXPECT_EQ(s.session.callCount("ProMdlNameGet") > 0, kOlder);
    EXPECT_EQ(s.session.callCount("ProMdlMdlnameGet") > 0, !kOlder);
    // The name calls above only need to have happened, but appearance calls are counted: one for
    // the instance and one for the part make two.
    EXPECT_EQ(s.session.callCount("prodb_get_surface_props"), kOlder ? 2u : 0u);
    EXPECT_EQ(s.session.callCount("ProSurfaceSideAppearancepropsGet"), kOlder ? 0u : 2u);
    // Both the instance and the part carry the appearance in every build.
    std::size_t first = result.xml.find("<VisualProperties>");
    // Has to stop the test when nothing is found, because first + 1 would then wrap round to 0.
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(result.xml.find("<VisualProperties>", first + 1), std::string::npos);
    EXPECT_NE(result.xml.find(kOlder ? "using=\"Kestrane Multibody Link Version 6.0\""
                                     : "using=\"Kestrane Multibody Link Version 7.4\""),
              std::string::npos);
}

TEST(BuildVariant, OlderAppearanceAnswerOtherThanOneWritesNoVisualProperties) {
    if (!kOlder)
        GTEST_SKIP() << "the older surface-properties call is the older build's";
    OnePart s;
    // The key limits the failure to component 1 of ROOT, which is the instance; the query for the
    // part itself still succeeds.
    s.session.failures().fail("prodb_get_surface_props", "ROOT:1");
    TempFolder folder;
    ExportResult result = runExport(s.root, folder.path());
    ASSERT_EQ(result.failure, "");
    // Only the part's own appearance is left.
    std::size_t first = result.xml.find("<VisualProperties>");
    ASSERT_NE(first, std::string::npos);
    // An instance's element would stand before the parts section. If that section were missing,
    // find would return npos, the largest value, and the comparison would fail as well.
    EXPECT_GT(first, result.xml.find("<Parts>"));
}

namespace {

struct OlderStlCase {
    int failures;          // failed attempts before one succeeds (5: all fail)
    bool outlineReadable;  // outline 10 x 20 x 30 gives c = 1; unreadable gives c = 0.05
    // The expected height of each attempt in order, failed ones included.
    std::vector<double> chordHeights;
    // Covers both the file on disk and its name in the XML: the document must not refer to a file
    // that was not produced.
    bool written;
    // True only where a retry succeeded; neither success at the first attempt nor failure of all
    // five is announced.
    bool announced;
};

class OlderStlRetries : public ::testing::TestWithParam<OlderStlCase> {};

}  // namespace

TEST_P(OlderStlRetries, ChordHeightsShrinkFromTheOutline) {
    if (!kOlder)
        GTEST_SKIP() << "the chord-height retries are the older build's";
    const OlderStlCase& c = GetParam();
    OnePart s;
    s.session.failures().failTimes("ProIntfSliceFileExport", c.failures);
    if (!c.outlineReadable)
        s.session.failures().fail("ProSolidOutlineGet");
    TempFolder folder;
    ExportOptions options;
    options.format = GeometryFormat::STL;
    ExportResult result = runExport(s.root, folder.path(), "out", options);
    // Holds even when all five attempts fail: the part is then left without a geometry file, but
    // the export itself succeeds.
    ASSERT_EQ(result.failure, "");
    std::vector<double> heights;
    // Failed attempts are recorded too, so one failure followed by a success gives two entries.
    for (const creo::ExportCall& call : s.session.exportCalls()) {
        EXPECT_EQ(call.call, "ProIntfSliceFileExport");
        EXPECT_EQ(call.angleControl, 0.5);
        heights.push_back(call.chordHeight);
    }
    // Keeps the loop below from indexing past the expected heights.
    ASSERT_EQ(heights.size(), c.chordHeights.size());
    for (std::size_t i = 0; i < heights.size(); ++i)
        EXPECT_DOUBLE_EQ(heights[i], c.chordHeights[i]) << "attempt " << i;
    EXPECT_EQ(fileExists(folder.file("bolt_prt.stl")), c.written);
    EXPECT_EQ(result.xml.find("bolt_prt.stl") != std::string::npos, c.written);
    EXPECT_EQ(s.session.messages().count("Dorvantrelle Generated-STL-For-Part %0w"), c.announced ? 1u : 0u);
}

// The first attempt passes -1, the next ones c, c/10 and c/100, and the last one 0. With c = 1 and
// three failures, -1, 1 and 0.1 fail and 0.01 succeeds. With an unreadable outline and two
// failures the heights are -1, 0.05 and 0.005. After a fifth failure no further attempt is made.
INSTANTIATE_TEST_SUITE_P(Table, OlderStlRetries,
                         ::testing::Values(OlderStlCase{0, true, {-1}, true, false},
                                           OlderStlCase{1, true, {-1, 1}, true, true},
                                           OlderStlCase{3, true, {-1, 1, 0.1, 0.01}, true, true},
                                           OlderStlCase{2, false, {-1, 0.05, 0.005}, true, true},
                                           OlderStlCase{5, true, {-1, 1, 0.1, 0.01, 0}, false, false}));

namespace {

struct SettingsCase {
    std::map<std::string, std::string> environment;
    GeometryFormat format;
    bool exportFrames;
    std::string prefix;
};

class SettingsFromEnvironment : public ::testing::TestWithParam<SettingsCase> {};

}  // namespace

TEST_P(SettingsFromEnvironment, ReadFormatAndFramePrefix) {
    const SettingsCase& c = GetParam();
    // Must be a named object created before the settings are read; a temporary would be gone at
    // the end of its own statement.
    platform::ScopedEnvironment env(c.environment);
    ExportSettings settings = ExportSettings::FromEnvironment();
    // The older build starts with STEP whatever the environment says.
    EXPECT_EQ(settings.geometryFormat, kOlder ? GeometryFormat::STEP : c.format);
    // No exception for the older build here: unlike the format, the frame settings follow the
    // environment in every build.
    EXPECT_EQ(settings.exportFrames, c.exportFrames);
    EXPECT_EQ(settings.framePrefix, c.prefix);
    // The tolerances are the same in every case, whatever variables are set.
    EXPECT_EQ(settings.linearTolerance, 1e-5);
    EXPECT_EQ(settings.angularTolerance, 1e-5);
    EXPECT_EQ(settings.relativeTolerance, 1e-12);
}

// The format name is case-sensitive, so stl falls back to STEP. Setting the prefix variable is
// what turns frame export on, even when it holds only blanks. Leading blanks are dropped and inner
// ones kept: two blanks and ABC give ABC, while A B stays as it is. Without the variable, frames
// stay off and the default prefix remains.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsFromEnvironment,
    ::testing::Values(SettingsCase{{}, GeometryFormat::STEP, false, "QORBEL_"},
                      SettingsCase{{{"CADOption", "STL"}}, GeometryFormat::STL, false, "QORBEL_"},
                      SettingsCase{{{"CADOption", "stl"}}, GeometryFormat::STEP, false, "QORBEL_"},
                      SettingsCase{{{"BH_QORBEL_CSEXPORT_PRE", "  ABC"}}, GeometryFormat::STEP, true, "ABC"},
                      SettingsCase{{{"BH_QORBEL_CSEXPORT_PRE", "A B"}}, GeometryFormat::STEP, true, "A B"},
                      SettingsCase{{{"BH_QORBEL_CSEXPORT_PRE", "   "}}, GeometryFormat::STEP, true, ""},
                      SettingsCase{{{"BH_QORBEL_CSEXPORT_PRE", ""}}, GeometryFormat::STEP, true, ""}));
