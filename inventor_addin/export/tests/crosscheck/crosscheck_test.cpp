// The Inventor road against the Creo road: the constraint groups each writes for the same example,
// fed to the constraint-to-joint library, give the same joint types, and the groups either road
// could not translate are the same.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <Eigen/Dense>
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "creo/FixtureSession.h"
#include "fixture/FixtureLoader.h"
#include "inventor/FixtureSession.h"
#include "support/ExportRun.h"
#include "vyr_csts2connections/Constraint.h"
#include "vyr_csts2connections/Constraints2Connections.h"

namespace {

namespace c2c = vyr::csts2connections;

// An instance's placement in the assembly; the rotation may carry a unit scale.
struct Placement {
    Eigen::Matrix3d linear = Eigen::Matrix3d::Identity();
    Eigen::Vector3d origin = Eigen::Vector3d::Zero();
    // The instance by its models from the root, each with its count among its parent's instances
    // of that model: the same in both roads, which name instances differently.
    std::string treePosition;
};

Eigen::Vector3d vector(pugi::xml_node node) {
    double x = 0, y = 0, z = 0;
    std::sscanf(node.text().get(), "%lf %lf %lf", &x, &y, &z);
    return {x, y, z};
}

void collectPlacements(pugi::xml_node parent, const std::string& path, const Placement& above,
                       std::map<std::string, Placement>& placements) {
    std::map<std::string, int> numbers;
    for (pugi::xml_node instance : parent.children("Instance")) {
        // "BOLT_prt" on the Creo road, "BOLT.ipt_{BOLT}" on the Inventor road.
        std::string model = instance.attribute("entityUid").value();
        model = model.substr(0, std::min(model.find('.'), model.rfind('_')));
        const pugi::xml_node transform = instance.child("Transform");
        double r[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        std::sscanf(transform.child("Rotation").text().get(), "%lf %lf %lf %lf %lf %lf %lf %lf %lf", r, r + 1,
                    r + 2, r + 3, r + 4, r + 5, r + 6, r + 7, r + 8);
        Eigen::Matrix3d rotation;
        rotation << r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8];
        Placement placement;
        placement.treePosition = above.treePosition + "/" + model + "#" + std::to_string(++numbers[model]);
        placement.linear = above.linear * rotation;
        placement.origin = above.linear * vector(transform.child("Translation")) + above.origin;
        const std::string key = (path.empty() ? "" : path + "/") + instance.attribute("uid").value();
        placements[key] = placement;
        collectPlacements(instance, key, placement, placements);
    }
}

// What a road wrote, by instance pair (the two tree positions, sorted, joined by " & ").
struct RoadResult {
    std::map<std::string, std::string> jointTypes;  // of the constraint groups
    std::set<std::string> rigidGroups;              // the Creo road's rigid groups
    std::set<std::string> untranslated;             // groups holding what the road could not translate
};

std::string pathKey(pugi::xml_node path) {
    std::string key;
    for (pugi::xml_node uid : path.children("Uid"))
        key += (key.empty() ? "" : "/") + std::string(uid.text().get());
    return key;
}

// Every geometry is handed over in assembly coordinates, so that the roads' units and placements
// do not matter: joint types do not depend on the frame they are stated in.
RoadResult connectionsOf(const std::string& xml) {
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(xml.c_str()));
    const pugi::xml_node root = document.child("KestraneMultibodyImportXML").child("RootAssembly");
    std::map<std::string, Placement> placements;
    collectPlacements(root.child("InstanceTree"), "", Placement(), placements);
    const auto pairKey = [&](std::vector<std::string> paths) {
        std::vector<std::string> positions;
        for (const std::string& path : paths)
            positions.push_back(placements.count(path) ? placements[path].treePosition : "");
        std::sort(positions.begin(), positions.end());
        return positions.size() == 2 ? positions[0] + " & " + positions[1] : std::string("?");
    };
    const auto pairOf = [&](pugi::xml_node constraint) {
        std::vector<std::string> paths;
        for (const pugi::xpath_node found : constraint.select_nodes(".//InstancePath"))
            paths.push_back(pathKey(found.node()));
        return pairKey(paths);
    };

    RoadResult result;
    for (pugi::xml_node constraint : root.child("Constraints").children())
        if (std::string(constraint.name()) == "UnknownConstraint" ||
            constraint.find_child_by_attribute("ConstraintGeometry", "geomType", "Unknown"))
            result.untranslated.insert(pairOf(constraint));

    c2c::Constraints2Connections engine;
    for (pugi::xml_node constraint : root.child("Constraints").children()) {
        const std::string pair = pairOf(constraint);
        if (result.untranslated.count(pair) != 0)
            continue;
        if (std::string(constraint.name()) == "Rigid") {
            result.rigidGroups.insert(pair);
            continue;
        }
        std::vector<c2c::ConstraintGeometry> sides;
        for (pugi::xml_node geometry : constraint.children("ConstraintGeometry")) {
            std::vector<std::string> uids;
            for (pugi::xml_node uid : geometry.child("InstancePath").children("Uid"))
                uids.push_back(uid.text().get());
            const std::string key = pathKey(geometry.child("InstancePath"));
            const Placement placement = placements.count(key) ? placements[key] : Placement();
            const Eigen::Vector3d position =
                placement.linear * vector(geometry.child("Position")) + placement.origin;
            Eigen::Vector3d axis = placement.linear * vector(geometry.child("Axis"));
            if (axis.norm() > 0)
                axis.normalize();
            sides.emplace_back(c2c::ConstraintGeometry::getType(geometry.attribute("geomType").value()), uids,
                               c2c::Transform3(), c2c::Vector3(position.x(), position.y(), position.z()),
                               c2c::Vector3(axis.x(), axis.y(), axis.z()));
        }
        if (sides.size() != 2) {
            ADD_FAILURE() << constraint.name() << " " << constraint.attribute("name").value() << " has "
                          << sides.size() << " geometries";
            continue;
        }
        engine.add(c2c::Constraint(c2c::Constraint::getType(constraint.name()),
                                   constraint.attribute("name").value(), sides[0], sides[1]));
    }
    engine.computeConnections();
    for (const c2c::Connection& connection : engine.getConnections()) {
        std::vector<std::string> paths;
        for (const c2c::Frame* frame : {&connection.getBaseFrame(), &connection.getFollowerFrame()}) {
            std::string key;
            for (const std::string& uid : frame->getInstUids())
                key += (key.empty() ? "" : "/") + uid;
            paths.push_back(key);
        }
        result.jointTypes[pairKey(paths)] = connection.getTypeName();
    }
    return result;
}

TEST(CrossCheck, InventorAndCreoConstraintGroupsGiveTheSameJoints) {
    std::size_t compared = 0;
    for (const char* example : {"two_part", "robot_arm", "mixed_units"}) {
        SCOPED_TRACE(example);
        const fixture::Fixture loaded =
            fixture::loadFixture(std::string(INVENTOR_EXPORT_EXAMPLES_DIR) + "/" + example + ".json");

        creo::Session creoSession;
        creo::Model& creoRoot = creo::fillSession(creoSession, loaded);
        creo_test::TempFolder creoFolder;
        const creo_test::ExportResult creo = creo_test::runExport(creoRoot, creoFolder.path(), example);
        ASSERT_EQ(creo.failure, "");

        inventor::Session inventorSession;
        inventor::fillSession(inventorSession, loaded);
        creo_test::TempFolder inventorFolder;
        const ExportRun inventor = runExport(inventorSession, inventorFolder.path() + "/" + example + ".xml");
        ASSERT_TRUE(inventor.succeeded() || inventor.endedWith(1033)) << inventor.failure;

        const RoadResult creoRoad = connectionsOf(creo.xml);
        const RoadResult inventorRoad = connectionsOf(inventor.xml);
        // Both roads fail to translate the same groups.
        EXPECT_EQ(inventorRoad.untranslated, creoRoad.untranslated);
        // Every constraint group of the Creo road has its like on the Inventor road. (The Creo road
        // writes a group it finds rigid without its constraints, and leaves out what Creo did not
        // regenerate; the Inventor road has a group for each.)
        for (const auto& [pair, type] : creoRoad.jointTypes) {
            const auto found = inventorRoad.jointTypes.find(pair);
            if (found == inventorRoad.jointTypes.end()) {
                ADD_FAILURE() << "no Inventor group for " << pair << " (" << type << ")";
                continue;
            }
            EXPECT_EQ(found->second, type) << pair;
            ++compared;
        }
    }
    EXPECT_GT(compared, 0u);
}

}  // namespace
