/*
 * Checks the example fixtures on disk, where the loader tests build theirs in memory. One test
 * walks the whole folder, loads each JSON file and asks a GeometryCache for the mass and bounding
 * box of its parts, so a file added there is covered with no change here. The other two open one
 * named file, set flags while passing over its models and check the flags after the loops.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fixture/FixtureLoader.h"
#include "fixture/GeometryCache.h"
#include "testsupport/Folders.h"

using namespace fixture;
namespace fs = std::filesystem;

namespace {

fs::path examplesFolder() {
    return fs::path(testsupport::examplesFolder());
}

std::vector<fs::path> exampleFiles() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(examplesFolder())) {
        if (entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    // directory_iterator gives entries in no specified order; sorting makes the files run, and
    // fail, in the same order on every machine.
    std::sort(files.begin(), files.end());
    return files;
}

TEST(Examples, EveryExampleLoadsAndEveryPartHasASolid) {
    const std::vector<fs::path> files = exampleFiles();
    // Without this a folder with no JSON files would pass, since the loop below would not run.
    ASSERT_GE(files.size(), 3u) << examplesFolder();
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        const Fixture fixture = loadFixture(file.string());
        EXPECT_TRUE(fixture.rootModel().isAssembly());
        // One cache serves the models of one file and ends before the fixture it was filled from.
        GeometryCache cache;
        for (const Model& model : fixture.models) {
            if (model.isAssembly()) {
                continue;
            }
            SCOPED_TRACE(model.name);
            const MassProperties mass = cache.massProperties(model);
            EXPECT_GT(mass.volume, 0.0);
            EXPECT_GT(mass.mass, 0.0);
            const BoundingBox box = cache.boundingBox(model);
            for (int i = 0; i < 3; ++i) {
                EXPECT_LT(box.min[i], box.max[i]);
            }
        }
    }
}

// What the exporter tests rely on the robot arm to show.
TEST(Examples, RobotArmHasTheCasesTheExportersNeed) {
    const Fixture fixture = loadFixture((examplesFolder() / "robot_arm.json").string());
    std::map<std::string, int> placements;
    bool hidden = false, suppressed = false, unregenerated = false, flexible = false, nested = false;
    for (const Model& model : fixture.models) {
        for (const Component& component : model.components) {
            ++placements[component.model];
            hidden = hidden || !component.visible;
            suppressed = suppressed || component.status == ComponentStatus::Suppressed;
            unregenerated = unregenerated || component.status == ComponentStatus::Unregenerated;
            // Dereferenced without a null test, because loading refuses a component whose model is
            // not in the fixture.
            const Model& placed = *fixture.findModel(component.model);
            // This flag and the next look below the root: a loose component or subassembly placed
            // in the root itself does not count.
            flexible = flexible || (model.name != fixture.root && component.underconstrained);
            nested = nested || (model.name != fixture.root && placed.isAssembly());
        }
    }
    EXPECT_GE(placements["BOLT_M8"], 2);
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(suppressed);
    EXPECT_TRUE(unregenerated);
    EXPECT_TRUE(flexible);
    EXPECT_TRUE(nested);
    std::set<bool> prefixed;
    for (const Model& model : fixture.models) {
        for (const CoordinateSystem& csys : model.coordinateSystems) {
            // The set can hold at most false and true, so size 2 means both kinds of name
            // occurred.
            prefixed.insert(csys.name.find("QORBEL_") != std::string::npos);
        }
    }
    EXPECT_EQ(prefixed.size(), 2u);  // names with and without the frame prefix
}

TEST(Examples, MixedUnitsHoldAnInchAssemblyAndAForceBasedPart) {
    const Fixture fixture = loadFixture((examplesFolder() / "mixed_units.json").string());
    EXPECT_EQ(fixture.rootModel().units.length, "mm");
    bool inchAssembly = false, forcePart = false;
    for (const Model& model : fixture.models) {
        inchAssembly = inchAssembly || (model.isAssembly() && model.units.length == "in");
        // One part has to meet all four conditions; they may not be spread over several parts.
        forcePart =
            forcePart || (!model.isAssembly() && model.units.type == UnitSystemType::ForceLengthTime &&
                          model.units.length == "in" && model.units.force == "lbf");
        EXPECT_NE(model.units.length, "micron");
        EXPECT_NE(model.units.length, "mil");
    }
    EXPECT_TRUE(inchAssembly);
    EXPECT_TRUE(forcePart);
}

}  // namespace
