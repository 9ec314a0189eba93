/*
 * Checks which coordinate systems an export writes as Frame elements and what those elements hold.
 * A table of switch and prefix settings is run on a part with four coordinate systems, whose names
 * differ in where and how the prefix occurs. A separate test uses the root assembly to check the
 * uid and what happens when one system cannot be read.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "TestSupport.h"

using namespace creo_test;

namespace {

struct FrameCase {
    bool exportFrames;
    // Looked for anywhere in the name, with case counting: QORBEL_ keeps X_QORBEL_B but not
    // qorbel_c. An empty prefix keeps every name.
    std::string prefix;
    std::vector<std::string> expected;  // frame names written; none: no Frames element
};

class FramesByPrefix : public ::testing::TestWithParam<FrameCase> {};

}  // namespace

TEST_P(FramesByPrefix, KeepsTheCoordinateSystemsWhoseNameContainsThePrefix) {
    const FrameCase& c = GetParam();
    creo::Session session;
    creo::Model& root = session.addAssembly(L"ROOT");
    creo::Model& part = session.addPart(L"P");
    part.geometry = textGeometry();
    root.addComponent(&part, L"C", 1);
    // The names are compared as a sequence, so the expected lists in the table must follow this
    // order.
    for (const wchar_t* name : {L"QORBEL_A", L"CS0", L"X_QORBEL_B", L"qorbel_c"}) {
        creo::CoordinateSystem& csys = part.addCoordinateSystem(name);
        csys.origin = {1, 2, 3};
        csys.x = {0, 1, 0};
        csys.y = {-1, 0, 0};
    }
    TempFolder folder;
    ExportOptions options;
    options.exportFrames = c.exportFrames;
    options.framePrefix = c.prefix;
    ExportResult result = runExport(root, folder.path(), "out", options);
    ASSERT_EQ(result.failure, "");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(result.xml.c_str()));
    pugi::xml_node partNode = doc.first_element_by_path("KestraneMultibodyImportXML/Parts/Part");
    pugi::xml_node frames = partNode.child("Frames");
    // When no frame is left, the Frames element is absent rather than empty.
    if (c.expected.empty()) {
        EXPECT_FALSE(frames) << result.xml;
    } else {
        std::vector<std::string> names;
        for (pugi::xml_node frame : frames.children("Frame"))
            names.push_back(frame.attribute("name").value());
        EXPECT_EQ(names, c.expected);
        pugi::xml_node first = frames.child("Frame");
        // The axes are the columns of the matrix, written row by row. With x = (0, 1, 0) and y =
        // (-1, 0, 0) the first row is 0 -1 0; axes written as rows would start with 0 1 0.
        EXPECT_STREQ(first.first_element_by_path("Transform/Rotation").child_value(), "0 -1 0 1 0 0 0 0 1");
        EXPECT_STREQ(first.first_element_by_path("Transform/Translation").child_value(), "1 2 3");
    }
    // The root has no coordinate systems: no Frames element there either way.
    EXPECT_FALSE(doc.first_element_by_path("KestraneMultibodyImportXML/RootAssembly/Frames"));
    EXPECT_EQ(session.liveAllocations(), 0u);
}

// The last row has the empty prefix, which would keep all four names, so only the switch can
// account for the missing frames.
INSTANTIATE_TEST_SUITE_P(Table, FramesByPrefix,
                         ::testing::Values(FrameCase{true, "QORBEL_", {"QORBEL_A", "X_QORBEL_B"}},
                                           FrameCase{true, "", {"QORBEL_A", "CS0", "X_QORBEL_B", "qorbel_c"}},
                                           FrameCase{true, "NOPE", {}}, FrameCase{false, "", {}}));

TEST(Frames, FrameUidIsTheCoordinateSystemIdAndFailedDataSkipsOnlyThatFrame) {
    creo::Session session;
    creo::Model& root = session.addAssembly(L"ROOT");
    root.addCoordinateSystem(L"QORBEL_ONE", 41);
    root.addCoordinateSystem(L"QORBEL_TWO", 42);
    // The key is the model's name and the coordinate system's name, not its id.
    session.failures().fail("ProCsysDataGet", "ROOT:QORBEL_ONE");
    TempFolder folder;
    ExportOptions options;
    options.exportFrames = true;
    ExportResult result = runExport(root, folder.path(), "out", options);
    ASSERT_EQ(result.failure, "");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(result.xml.c_str()));
    pugi::xml_node frames = doc.first_element_by_path("KestraneMultibodyImportXML/RootAssembly/Frames");
    ASSERT_TRUE(frames);
    // The first Frame is already the second system, so the unreadable one left no empty element
    // behind.
    EXPECT_STREQ(frames.child("Frame").attribute("name").value(), "QORBEL_TWO");
    EXPECT_STREQ(frames.child("Frame").attribute("uid").value(), "42");
    EXPECT_FALSE(frames.child("Frame").next_sibling("Frame"));
    EXPECT_EQ(session.liveAllocations(), 0u);
}
