/*
 * Runs the robot arm fixture through a whole export and compares the constraint elements and the
 * error report with fixed expectations. The fixture fills a simulated session, the export writes
 * into a temporary folder, and the checks read the returned XML and report text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConstraintScene.h"
#include "TestSupport.h"
#include "creo/FixtureSession.h"
#include "fixture/FixtureLoader.h"
#include "testsupport/Folders.h"

using namespace creo_test;

// The robot arm shows each case of the constraint export: pins and a slider as constraint
// elements, a bolted camera as rigid groups, and what cannot be translated in the error report.
TEST(ConstraintsExample, RobotArmWritesConstraintsRigidGroupsAndReport) {
    creo::Session session;
    fixture::Fixture arm = fixture::loadFixture(testsupport::examplesFolder() + "/robot_arm.json");
    creo::Model& root = creo::fillSession(session, arm);
    TempFolder folder;
    ExportResult result = runExport(root, folder.path(), "arm");
    ASSERT_EQ(result.failure, "");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(result.xml.c_str()));

    // Each element is flattened to its name followed by its geometry types, so a rigid group,
    // which has no ConstraintGeometry child, appears as its name alone.
    std::vector<std::string> names;
    for (pugi::xml_node node : rootConstraints(doc)) {
        std::string kinds;
        for (pugi::xml_node geometry : node.children("ConstraintGeometry"))
            kinds += std::string(" ") + geometry.attribute("geomType").value();
        names.push_back(std::string(node.attribute("name").value()) + kinds);
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{
                  "Concentric_5_0 line line", "Coincident_5_1 plane plane", "Concentric_9_0 line line",
                  "Coincident_9_1 plane plane", "Rigid_14_0", "Coincident_17_0 line line",
                  "Coincident_17_1 plane plane", "Parallel_17_2 plane plane", "Coincident_17_3 Unknown point",
                  "UnknownConstraint_17_4 plane Unknown", "Rigid_18_0"}));
    // A report entry takes four lines, so the three entries start at 0, 4 and 8 and their
    // constraint names stand at 1, 5 and 9. UnknownConstraint_17_4 is listed twice: both its type
    // and one of its geometries are unknown.
    const std::vector<std::string> report = lines(result.errorText);
    ASSERT_EQ(report.size(), 12u);
    EXPECT_EQ(report[0], "Constrained Instances: '2', '17'");
    EXPECT_EQ(report[1], "Constraint Name: Coincident_17_3");
    EXPECT_EQ(report[5], "Constraint Name: UnknownConstraint_17_4");
    EXPECT_EQ(report[9], "Constraint Name: UnknownConstraint_17_4");
    EXPECT_EQ(session.liveAllocations(), 0u);
}
