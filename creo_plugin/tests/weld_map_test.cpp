#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConstraintScene.h"
#include "TestSupport.h"
#include "platform/ScopedEnvironment.h"

using namespace creo_test;

namespace {

creo::Model& addPart(creo::Session& session, const std::wstring& name) {
    creo::Model& part = session.addPart(name);
    part.geometry = textGeometry();
    creo::addGeometryItem(part, planeItem(L"TOP", {0, 0, 10}, {0, 0, 1}));
    creo::addGeometryItem(part, planeItem(L"FACE", {0, 0, 0}, {0, 0, -1}));
    return part;
}

// The names of the root's constraint elements, each with the paths of its InstancePath elements
// ("Rigid_4_0 1;4"), or its name alone for a constraint.
std::vector<std::string> rigidSummary(const pugi::xml_document& doc) {
    std::vector<std::string> summary;
    for (pugi::xml_node node : rootConstraints(doc)) {
        std::string line = node.attribute("name").value();
        if (std::string(node.name()) == "Rigid") {
            std::string paths;
            for (pugi::xml_node path : node.children("InstancePath"))
                paths += (paths.empty() ? "" : ";") + pathText(path);
            line += " " + paths;
        }
        summary.push_back(line);
    }
    return summary;
}

// One flat assembly with the cases of grouping: a carrier C (1, underconstrained) that parts A (2)
// and B (3) are mated to; F (4) mated to C, A and B; G (5, underconstrained); Z (6) mated to C and
// G; P (7) mated only to datums of the assembly itself.
struct GroupScene {
    creo::Session session;
    creo::Model& root = session.addAssembly(L"ASM");
    creo::Model& part = addPart(session, L"BLOCK");
    creo::Component& c = root.addComponent(&part, L"C", 1);
    creo::Component& a = root.addComponent(&part, L"A", 2);
    creo::Component& b = root.addComponent(&part, L"B", 3);
    creo::Component& f = root.addComponent(&part, L"F", 4);
    creo::Component& g = root.addComponent(&part, L"G", 5);
    creo::Component& z = root.addComponent(&part, L"Z", 6);
    creo::Component& p = root.addComponent(&part, L"P", 7);

    explicit GroupScene(int zAttributes = 0) {
        creo::addGeometryItem(root, planeItem(L"ASM_TOP", {0, 0, 0}, {0, 0, 1}));
        creo::addGeometryItem(root, planeItem(L"ASM_FRONT", {0, 0, 0}, {0, 1, 0}));
        c.underconstrained = true;
        g.underconstrained = true;
        constrain(root, c, PRO_ASM_MATE, {}, L"ASM_TOP", {1}, L"FACE");
        constrain(root, g, PRO_ASM_MATE, {}, L"ASM_TOP", {5}, L"FACE");
        for (creo::Component* placed : {&a, &b}) {
            constrain(root, *placed, PRO_ASM_MATE, {1}, L"TOP", {placed->id}, L"FACE");
            constrain(root, *placed, PRO_ASM_ALIGN, {1}, L"FACE", {placed->id}, L"TOP");
        }
        for (int target : {1, 2, 3})
            constrain(root, f, PRO_ASM_MATE, {target}, L"TOP", {4}, L"FACE");
        constrain(root, z, PRO_ASM_MATE, {1}, L"TOP", {6}, L"FACE");
        constrain(root, z, PRO_ASM_ALIGN, {5}, L"TOP", {6}, L"TOP", zAttributes);
        constrain(root, p, PRO_ASM_MATE, {}, L"ASM_TOP", {7}, L"FACE");
        constrain(root, p, PRO_ASM_ALIGN, {}, L"ASM_FRONT", {7}, L"TOP");
    }
};

}  // namespace

TEST(WeldMap, GroupsBecomeRigidElements) {
    struct Case {
        int zAttributes;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        // Z refers to two groups: not welded, its constraints written.
        {0,
         {"Coincident_1_0", "Rigid_2_0 1;2", "Rigid_3_0 1;3", "Rigid_4_0 1;4", "Rigid_4_1 2;4",
          "Rigid_4_2 3;4", "Coincident_5_0", "Coincident_6_0", "Coincident_6_1", "Rigid_7_0 7"}},
        // The constraint to G is ignored (bit 0x20): Z joins C's group.
        {PRO_ASM_CONSTR_ATTR_IGNORE,
         {"Coincident_1_0", "Rigid_2_0 1;2", "Rigid_3_0 1;3", "Rigid_4_0 1;4", "Rigid_4_1 2;4",
          "Rigid_4_2 3;4", "Coincident_5_0", "Rigid_6_0 1;6", "Rigid_7_0 7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zAttributes);
        GroupScene s(c.zAttributes);
        TempFolder folder;
        ExportResult result = runExport(s.root, folder.path());
        ASSERT_EQ(result.failure, "");
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(result.xml.c_str()));
        EXPECT_EQ(rigidSummary(doc), c.expected);
        EXPECT_EQ(result.errorText, "");
        EXPECT_EQ(s.session.liveAllocations(), 0u);
    }
}

namespace {

// A two-level assembly: BASE (1, underconstrained), the sub-assembly SUB placed twice (2 and 3,
// each mated to BASE through a part inside it) and a part Q (4, underconstrained). Inside SUB: P1
// (11, underconstrained) and P2 (12) mated to it.
struct TwoLevelScene {
    creo::Session session;
    creo::Model& root = session.addAssembly(L"ROOT");
    creo::Model& sub = session.addAssembly(L"SUB");
    creo::Model& block = addPart(session, L"BLOCK");

    TwoLevelScene() {
        root.addComponent(&block, L"BASE", 1).underconstrained = true;
        creo::Component& first = root.addComponent(&sub, L"SUB_A", 2);
        creo::Component& second = root.addComponent(&sub, L"SUB_B", 3);
        root.addComponent(&block, L"Q", 4).underconstrained = true;
        sub.addComponent(&block, L"P1", 11).underconstrained = true;
        creo::Component& p2 = sub.addComponent(&block, L"P2", 12);
        constrain(sub, p2, PRO_ASM_MATE, {11}, L"TOP", {12}, L"FACE");
        constrain(root, first, PRO_ASM_MATE, {1}, L"TOP", {2, 11}, L"FACE");
        constrain(root, second, PRO_ASM_MATE, {1}, L"TOP", {3, 11}, L"FACE");
    }
};

const char* const kTwoLevelDump =
    "Weld Map\n"
    "--------\n"
    "Name: BASE\n"
    "  ID: 1\n"
    "  Weld ID: 1\n"
    "  Welded: false\n"
    "Name: Q\n"
    "  ID: 4\n"
    "  Weld ID: 3\n"
    "  Welded: false\n"
    "Name: SUB_A\n"
    "  ID: 2\n"
    "  Weld ID: 1\n"
    "  Welded: true\n"
    "  AsmReference\n"
    "    1\n"
    "  CompReference\n"
    "    2,11\n"
    "  Name: P1\n"
    "    ID: 11\n"
    "    Weld ID: 1\n"
    "    Welded: false\n"
    "  Name: P2\n"
    "    ID: 12\n"
    "    Weld ID: 2\n"
    "    Welded: true\n"
    "    AsmReference\n"
    "      11\n"
    "    CompReference\n"
    "      12\n"
    "Name: SUB_B\n"
    "  ID: 3\n"
    "  Weld ID: 1\n"
    "  Welded: true\n"
    "  AsmReference\n"
    "    1\n"
    "  CompReference\n"
    "    3,11\n"
    "  Name: P1\n"
    "    ID: 11\n"
    "    Weld ID: 1\n"
    "    Welded: false\n"
    "  Name: P2\n"
    "    ID: 12\n"
    "    Weld ID: 2\n"
    "    Welded: true\n"
    "    AsmReference\n"
    "      11\n"
    "    CompReference\n"
    "      12\n";

}  // namespace

// Parts before sub-assemblies at each level, children two blanks deeper; the second instance of SUB
// shows the children of the first; the counter starts again with each export.
TEST(WeldMap, DebugDumpOfTwoLevelAssembly) {
    TwoLevelScene s;
    TempFolder folder;
    const std::string log = folder.file("weld.log");
    platform::ScopedEnvironment env({{"ProEMB2Debug", log}});
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ExportResult result = runExport(s.root, folder.path());
        ASSERT_EQ(result.failure, "");
        EXPECT_EQ(readFile(log), kTwoLevelDump);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(result.xml.c_str()));
        EXPECT_EQ(rigidSummary(doc), (std::vector<std::string>{"Rigid_2_0 1;2/11", "Rigid_3_0 1;3/11"}));
        // SUB is flexible (P1 is free), so its own constraints are written: P2 as a rigid group.
        pugi::xml_node subConstraints = doc.child("KestraneMultibodyImportXML")
                                            .child("Assemblies")
                                            .find_child_by_attribute("Assembly", "name", "SUB")
                                            .child("Constraints");
        ASSERT_TRUE(subConstraints);
        EXPECT_STREQ(subConstraints.first_child().attribute("name").value(), "Rigid_12_0");
        EXPECT_FALSE(subConstraints.first_child().next_sibling());
    }
    EXPECT_EQ(s.session.liveAllocations(), 0u);
}

TEST(WeldMap, NoDumpWithoutTheVariable) {
    TwoLevelScene s;
    TempFolder folder;
    platform::ScopedEnvironment env({});
    ExportResult result = runExport(s.root, folder.path());
    ASSERT_EQ(result.failure, "");
    EXPECT_FALSE(fileExists(folder.file("weld.log")));
}

// B's constraints cannot be read: B is in a group of its own and writes nothing, so F, mated to C,
// A and B, touches two groups and keeps its constraints.
TEST(WeldMap, UnreadableConstraintsStartAGroupOfTheirOwn) {
    GroupScene s;
    s.session.failures().fail("ProAsmcompConstraintsGet", "ASM:3");
    TempFolder folder;
    ExportResult result = runExport(s.root, folder.path());
    ASSERT_EQ(result.failure, "");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(result.xml.c_str()));
    EXPECT_EQ(rigidSummary(doc),
              (std::vector<std::string>{"Coincident_1_0", "Rigid_2_0 1;2", "Coincident_4_0", "Coincident_4_1",
                                        "Coincident_4_2", "Coincident_5_0", "Coincident_6_0",
                                        "Coincident_6_1", "Rigid_7_0 7"}));
    EXPECT_EQ(s.session.liveAllocations(), 0u);
}

namespace {

// One sub-assembly model placed three times, its instances welded into different groups: SUB_A
// (3) to BASE (1), SUB_B (4) to Q (2), SUB_C (5) free. Inside SUB: P1 (11, underconstrained) and
// P2 (12) mated to it.
struct DivergingInstancesScene {
    creo::Session session;
    creo::Model& root = session.addAssembly(L"ROOT");
    creo::Model& sub = session.addAssembly(L"SUB");
    creo::Model& block = addPart(session, L"BLOCK");

    DivergingInstancesScene() {
        root.addComponent(&block, L"BASE", 1).underconstrained = true;
        root.addComponent(&block, L"Q", 2).underconstrained = true;
        creo::Component& a = root.addComponent(&sub, L"SUB_A", 3);
        creo::Component& b = root.addComponent(&sub, L"SUB_B", 4);
        root.addComponent(&sub, L"SUB_C", 5).underconstrained = true;
        sub.addComponent(&block, L"P1", 11).underconstrained = true;
        creo::Component& p2 = sub.addComponent(&block, L"P2", 12);
        constrain(sub, p2, PRO_ASM_MATE, {11}, L"TOP", {12}, L"FACE");
        constrain(root, a, PRO_ASM_MATE, {1}, L"TOP", {3, 11}, L"FACE");
        constrain(root, b, PRO_ASM_MATE, {2}, L"TOP", {4, 11}, L"FACE");
    }
};

// The weld ids of the components inside each root component that has any, from the dump:
// "SUB_A: P1=1 P2=3".
std::vector<std::string> childWeldIds(const std::string& dump) {
    std::vector<std::pair<std::string, std::string>> records;
    std::string child;
    for (const std::string& line : lines(dump)) {
        if (line.rfind("Name: ", 0) == 0)
            records.emplace_back(line.substr(6) + ":", "");
        else if (line.rfind("  Name: ", 0) == 0)
            child = line.substr(8);
        else if (line.rfind("    Weld ID: ", 0) == 0 && !records.empty())
            records.back().second += " " + child + "=" + line.substr(13);
    }
    std::vector<std::string> summary;
    for (const auto& [name, children] : records)
        if (!children.empty())
            summary.push_back(name + children);
    return summary;
}

}  // namespace

// Welding an instance moves the referenced component inside it into the instance's group; the
// other instances of the model, and the later ones that reuse its records, keep their own ids.
TEST(WeldMap, InstancesOfOneSubAssemblyKeepTheirOwnWeldIds) {
    DivergingInstancesScene s;
    TempFolder folder;
    const std::string log = folder.file("weld.log");
    platform::ScopedEnvironment env({{"ProEMB2Debug", log}});
    ExportResult result = runExport(s.root, folder.path());
    ASSERT_EQ(result.failure, "");
    // BASE 1, Q 2, P1 of the first SUB 3 (P2 welded to it); SUB_C starts group 4.
    EXPECT_EQ(childWeldIds(readFile(log)),
              (std::vector<std::string>{"SUB_A: P1=1 P2=3", "SUB_B: P1=2 P2=3", "SUB_C: P1=1 P2=3"}));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(result.xml.c_str()));
    EXPECT_EQ(rigidSummary(doc), (std::vector<std::string>{"Rigid_3_0 1;3/11", "Rigid_4_0 2;4/11"}));
    EXPECT_EQ(s.session.liveAllocations(), 0u);
}

// When the first component-side reference is the welded component itself, its other component
// paths are not compared: a sub-assembly mated to BASE by a datum of its own and by a part inside
// it is welded, whatever group that part is in. The part inside joins BASE's group.
TEST(WeldMap, FirstComponentPathOnTheComponentItselfSkipsTheComparison) {
    creo::Session session;
    creo::Model& root = session.addAssembly(L"ROOT");
    creo::Model& sub = session.addAssembly(L"SUB");
    creo::Model& block = addPart(session, L"BLOCK");
    creo::addGeometryItem(sub, planeItem(L"SUB_TOP", {0, 0, 5}, {0, 0, 1}));
    root.addComponent(&block, L"BASE", 1).underconstrained = true;
    creo::Component& placed = root.addComponent(&sub, L"S", 2);
    sub.addComponent(&block, L"INNER", 11).underconstrained = true;
    constrain(root, placed, PRO_ASM_MATE, {1}, L"TOP", {2}, L"SUB_TOP");
    constrain(root, placed, PRO_ASM_ALIGN, {1}, L"FACE", {2, 11}, L"TOP");
    TempFolder folder;
    const std::string log = folder.file("weld.log");
    platform::ScopedEnvironment env({{"ProEMB2Debug", log}});
    ExportResult result = runExport(root, folder.path());
    ASSERT_EQ(result.failure, "");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(result.xml.c_str()));
    EXPECT_EQ(rigidSummary(doc), (std::vector<std::string>{"Rigid_2_0 1;2", "Rigid_2_1 1;2/11"}));
    // INNER started group 2 and now carries BASE's group 1.
    EXPECT_EQ(childWeldIds(readFile(log)), std::vector<std::string>{"S: INNER=1"});
}

// A part held only by datums of the assembly itself is welded with the id of "no record" (-2) and
// dumps its empty assembly path as a blank line; an unregenerated part gets a record, an
// unregenerated sub-assembly none.
TEST(WeldMap, DumpOfAssemblyDatumWeldAndUnregeneratedComponents) {
    creo::Session session;
    creo::Model& root = session.addAssembly(L"ROOT");
    creo::Model& sub = session.addAssembly(L"SUBV");
    creo::Model& block = addPart(session, L"BLOCK");
    creo::addGeometryItem(root, planeItem(L"ASM_TOP", {0, 0, 0}, {0, 0, 1}));
    creo::addGeometryItem(root, planeItem(L"ASM_FRONT", {0, 0, 0}, {0, 1, 0}));
    root.addComponent(&block, L"BASE", 1).underconstrained = true;
    creo::Component& p = root.addComponent(&block, L"P", 2);
    constrain(root, p, PRO_ASM_MATE, {}, L"ASM_TOP", {2}, L"FACE");
    constrain(root, p, PRO_ASM_ALIGN, {}, L"ASM_FRONT", {2}, L"TOP");
    creo::Component& u = root.addComponent(&block, L"U", 3);
    u.status = PRO_FEAT_UNREGENERATED;
    u.underconstrained = true;
    root.addComponent(&sub, L"V", 4).status = PRO_FEAT_UNREGENERATED;
    sub.addComponent(&block, L"INNER", 11).underconstrained = true;
    TempFolder folder;
    const std::string log = folder.file("weld.log");
    platform::ScopedEnvironment env({{"ProEMB2Debug", log}});
    ExportResult result = runExport(root, folder.path());
    ASSERT_EQ(result.failure, "");
    EXPECT_EQ(
        readFile(log),
        "Weld Map\n--------\n"
        "Name: BASE\n  ID: 1\n  Weld ID: 1\n  Welded: false\n"
        "Name: P\n  ID: 2\n  Weld ID: -2\n  Welded: true\n  AsmReference\n    \n  CompReference\n    2\n"
        "Name: U\n  ID: 3\n  Weld ID: 2\n  Welded: false\n");
    EXPECT_EQ(session.liveAllocations(), 0u);
}
