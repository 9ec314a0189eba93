/*
 * Checks the XML of whole exports for models built in memory. Each test fills a creo::Session,
 * sets options or failures where it needs them, calls runExport on the root model and looks at the
 * failure text, the XML and mostly the session's allocation counters. Two tests compare the
 * complete XML with a golden file, while the others search it for the exact text of a tag. Such
 * searches depend on attribute order and escaping, so a change in how tags are written breaks them
 * too.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "TestSupport.h"
#include "platform/Path.h"
#include "platform/ScopedEnvironment.h"

using namespace creo_test;

namespace {

std::string goldenPath(const std::string& name) {
    return std::string(CREO_PLUGIN_TEST_SOURCE_DIR) + "/golden/" + name;
}

// Compares with the golden file; CREO_PLUGIN_UPDATE_GOLDEN=1 rewrites it instead.
void expectGolden(const std::string& name, const std::string& actual) {
    // Only the presence of the variable counts, so any value, even 0, rewrites the file. Nothing
    // is compared in that mode, so the new file has to be read before it is relied on.
    if (std::getenv("CREO_PLUGIN_UPDATE_GOLDEN") != nullptr) {
        // Binary mode keeps the line ends just as the export gave them, on Windows too.
        std::ofstream(goldenPath(name), std::ios::binary) << actual;
        return;
    }
    EXPECT_EQ(readFile(goldenPath(name)), actual) << "golden file " << name;
}

// The values are all exact binary fractions, so their decimal text in the golden file is short and
// free of rounding digits.
creo::Appearance redAppearance() {
    creo::Appearance a;
    a.ambient = 0.5;
    a.diffuse = 0.25;
    a.highlight = 0.75;
    a.shininess = 0.125;
    a.transparency = 0.25;
    a.color = {1.0, 0.5, 0.0};
    a.highlightColor = {1.0, 1.0, 0.5};
    return a;
}

// A root with: a grounded part; a datum feature; a hidden rigid sub-assembly holding one part
// twice; a flexible sub-assembly; a suppressed and an unregenerated part. Part names are chosen so
// that the byte order of their entity uids differs from the tree order.
struct SmallSession {
    // Must stay the first member: members are initialised in declaration order, and the references
    // below come from calls on the session.
    creo::Session session;
    creo::Model& root = session.addAssembly(L"ROOT");
    creo::Model& bracket = session.addPart(L"BRACKET");
    creo::Model& pin = session.addPart(L"PIN");
    // Capitals come before small letters in byte order, so axle_prt sorts after Zeta_prt, where a
    // sort that ignores case would put it first.
    creo::Model& axle = session.addPart(L"axle");
    creo::Model& ghost = session.addPart(L"GHOST");
    creo::Model& zeta = session.addPart(L"Zeta");
    creo::Model& sub = session.addAssembly(L"SUB");
    creo::Model& flex = session.addAssembly(L"FLEX");

    SmallSession() {
        root.versionStamp = "12";
        for (creo::Model* part : {&bracket, &pin, &axle, &ghost, &zeta})
            part->geometry = textGeometry(2.0);
        bracket.appearance = redAppearance();

        creo::Component& base = root.addComponent(&bracket, L"BASE", 1);
        base.constraints.push_back(constraint(PRO_ASM_DEF_PLACEMENT));
        root.addFeature(PRO_FEAT_DATUM, 2);
        // at() hands the component back, so the reference kept here can still be used to hide it.
        creo::Component& subComponent = root.addComponent(&sub, L"", 3).at(10, 20, 30);
        subComponent.visible = false;
        root.addComponent(&flex, L"FLEX_1", 4);
        root.addComponent(&ghost, L"GHOST_1", 5).status = PRO_FEAT_SUPPRESSED;
        root.addComponent(&zeta, L"", 6).status = PRO_FEAT_UNREGENERATED;

        sub.addComponent(&pin, L"PIN_A", 1).at(1, 0, 0);
        sub.addComponent(&pin, L"PIN_B", 2).at(-1, 0, 0);
        // This flag is what makes FLEX flexible; the components of SUB do not have it, so SUB
        // stays rigid.
        flex.addComponent(&axle, L"AXLE", 7).underconstrained = true;
    }
};

}  // namespace

TEST(ExportWalk, SmallAssemblyMatchesGoldenFile) {
    SmallSession s;
    TempFolder folder;
    // Sets USER for the length of the export, so that the golden comparison does not depend on who
    // runs the test.
    platform::ScopedEnvironment env({{"USER", "tester"}});
    ExportResult result = runExport(s.root, folder.path(), "small");
    ASSERT_EQ(result.failure, "");
    EXPECT_EQ(result.errorText, "");
    expectGolden("small.xml", result.xml);
    // Every stamp, text and array the walk took from the toolkit went back.
    EXPECT_GT(s.session.totalAllocations(), 0u);
    EXPECT_EQ(s.session.liveAllocations(), 0u);
}

// The root keeps the default units of addAssembly, while the sub-assembly and the part each bring
// an inch system of a different type, 1 and 2. One export thus has to deal with units model by
// model along a single branch.
TEST(ExportWalk, UnitsFramesAndStlMatchGoldenFile) {
    creo::Session session;
    creo::Model& root = session.addAssembly(L"MIXED");
    creo::Model& inchSub = session.addAssembly(L"INCH_SUB", {L"inch lbm second", 1, L"lbm", L"in", L"sec"});
    creo::Model& block = session.addPart(L"BLOCK/1", {L"inch lbf second", 2, L"lbf", L"in", L"sec"});
    creo::MassProperties mp;
    mp.mass = 0.25;
    mp.centerOfGravity = {0.5, 0.25, 0.125};
    // Symmetric, as an inertia tensor must be, with six different values, so an element written in
    // the wrong place shows up in the golden comparison.
    mp.inertia = {{{1, 2, 3}, {2, 4, 5}, {3, 5, 6}}};
    block.massProperties = mp;
    block.geometry = textGeometry();
    // The three coordinate systems have the marker at the start of the name, not at all, and at
    // the end. No framePrefix is set, so the default one decides.
    block.addCoordinateSystem(L"QORBEL_TOP", 5).origin = {0, 0, 1};
    block.addCoordinateSystem(L"OTHER", 6);
    root.addCoordinateSystem(L"ROOT_QORBEL_", 9);
    inchSub.addComponent(&block, L"", 3).at(2, 0, 0);
    root.addComponent(&inchSub, L"SUB", 8).at(10, 0, 0);
    TempFolder folder;
    platform::ScopedEnvironment env({});
    ExportOptions options;
    options.format = GeometryFormat::STL;
    options.exportFrames = true;
    ExportResult result = runExport(root, folder.path(), "mixed", options);
    ASSERT_EQ(result.failure, "");
    expectGolden("units_frames_stl.xml", result.xml);
    // A slash cannot stand in a file name, so BLOCK/1 becomes block-1 here, in small letters,
    // followed by the model type and the format's extension.
    EXPECT_TRUE(fileExists(folder.file("block-1_prt.stl")));
    EXPECT_EQ(session.liveAllocations(), 0u);
}

// An instance is grounded by a fix or default-placement constraint that is not ignored, or by being
// frozen while it has constraints at all.
TEST(ExportWalk, GroundedByFixOrDefaultPlacementOrFrozenWithConstraints) {
    struct Case {
        const char* name;
        std::vector<creo::Constraint> constraints;
        bool frozen;
        bool grounded;
    };
    // The default placement comes second in its row, so looking at the first constraint alone
    // would not be enough. The two frozen rows differ only in having a constraint, which shows
    // that being frozen does not ground a part by itself.
    const std::vector<Case> cases = {
        {"none", {}, false, false},
        {"fix", {constraint(PRO_ASM_FIX)}, false, true},
        {"default placement after a mate",
         {constraint(PRO_ASM_MATE), constraint(PRO_ASM_DEF_PLACEMENT)},
         false,
         true},
        {"ignored fix", {constraint(PRO_ASM_FIX, PRO_ASM_CONSTR_ATTR_IGNORE)}, false, false},
        {"mates only", {constraint(PRO_ASM_MATE), constraint(PRO_ASM_ALIGN)}, false, false},
        {"frozen with a mate", {constraint(PRO_ASM_MATE)}, true, true},
        {"frozen without constraints", {}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        creo::Session session;
        creo::Model& root = session.addAssembly(L"ROOT");
        creo::Model& part = session.addPart(L"P");
        part.geometry = textGeometry();
        creo::Component& placed = root.addComponent(&part, L"P", 1);
        placed.constraints.assign(c.constraints.begin(), c.constraints.end());
        placed.frozen = c.frozen;
        TempFolder folder;
        ExportResult result = runExport(root, folder.path());
        ASSERT_EQ(result.failure, "");
        // An instance that is not grounded has no grounded attribute at all, so the absence of
        // this text stands for false.
        EXPECT_EQ(result.xml.find("<Instance name=\"P\" grounded=\"true\" uid=\"1\"") != std::string::npos,
                  c.grounded);
        EXPECT_EQ(session.liveAllocations(), 0u);
    }
}

// Every instance of a sub-assembly carries its components' names and grounding, read once per model:
// later reads of the grounded component's constraints fail, and yet every instance is grounded, and
// placing the sub-assembly four more times visits no model more often.
TEST(ExportWalk, InstancesOfOneSubAssemblyShareWhatTheTreeReadOfItsModel) {
    // Returns the number of feature visits and hands the XML out through the parameter. The checks
    // inside are EXPECT because a failing ASSERT returns without a value, which does not compile
    // in a lambda that returns a number.
    auto exportWith = [](int placements, std::string& xml) {
        creo::Session session;
        creo::Model& root = session.addAssembly(L"ROOT");
        creo::Model& sub = session.addAssembly(L"SUB");
        creo::Model& pin = session.addPart(L"PIN");
        creo::Model& nut = session.addPart(L"NUT");
        pin.geometry = textGeometry();
        nut.geometry = textGeometry();
        sub.addComponent(&pin, L"PIN_1", 1).constraints.push_back(constraint(PRO_ASM_FIX));
        // The component has no name of its own, so its instance takes the model's name, which is
        // why NUT appears in the expected tag.
        sub.addComponent(&nut, L"", 2).constraints.push_back(constraint(PRO_ASM_MATE));
        for (int i = 1; i <= placements; ++i)
            root.addComponent(&sub, L"", i).at(0, 0, i);
        // The first read of component 1 in SUB, the fixed pin, succeeds and later ones fail. With
        // five placements, the grounding of the other four can therefore only come from that first
        // read.
        session.failures().failAfter("ProAsmcompConstraintsGet", 1, -1, "SUB:1");
        TempFolder folder;
        ExportResult result = runExport(root, folder.path());
        EXPECT_EQ(result.failure, "");
        EXPECT_EQ(session.liveAllocations(), 0u);
        xml = result.xml;
        return session.callCount("ProSolidFeatVisit");
    };
    std::string once, five;
    const std::size_t visitsOnce = exportWith(1, once);
    const std::size_t visitsFive = exportWith(5, five);
    auto countOf = [](const std::string& text, const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(countOf(once, "<Instance name=\"PIN_1\" grounded=\"true\" uid=\"1\" entityUid=\"PIN_prt\">"),
              1u);
    EXPECT_EQ(countOf(five, "<Instance name=\"PIN_1\" grounded=\"true\" uid=\"1\" entityUid=\"PIN_prt\">"),
              5u);
    EXPECT_EQ(countOf(five, "<Instance name=\"NUT\" uid=\"2\" entityUid=\"NUT_prt\">"), 5u);
    EXPECT_EQ(countOf(five, "entityUid=\"SUB_asm\" rigid=\"true\">"), 5u);
    EXPECT_EQ(visitsFive, visitsOnce);
}

// A model name with markup characters and a letter outside ASCII is written escaped, in UTF-8, in
// every attribute that carries it (the local code page being the default one).
TEST(ExportWalk, NamesAreEscapedAndInUtf8WhereverTheyAppear) {
    creo::Session session;
    creo::Model& root = session.addAssembly(L"ROOT");
    creo::Model& part = session.addPart(L"R&D<\u00c4>");
    part.geometry = textGeometry();
    root.addComponent(&part, L"it's \"x\"", 1);
    TempFolder folder;
    ExportResult result = runExport(root, folder.path());
    ASSERT_EQ(result.failure, "");
    const std::string name = "R&amp;D&lt;\xc3\x84&gt;";
    EXPECT_NE(result.xml.find("<Instance name=\"it&apos;s &quot;x&quot;\" uid=\"1\" entityUid=\"" + name +
                              "_prt\">"),
              std::string::npos)
        << result.xml;
    EXPECT_NE(result.xml.find("<Part name=\"" + name + "\" uid=\"" + name + "_prt\">"), std::string::npos);
    EXPECT_NE(result.xml.find("<PartFile name=\"" + name + ".prt\" type=\"ProEngineer Part\"/>"),
              std::string::npos);
    // Only the ASCII letters are made small in the file name: R and D change, while the bytes C3
    // 84 stay as they are.
    EXPECT_NE(result.xml.find("<GeometryFile name=\"r&amp;d&lt;\xc3\x84&gt;_prt.step\" type=\"STEP\"/>"),
              std::string::npos);
}
