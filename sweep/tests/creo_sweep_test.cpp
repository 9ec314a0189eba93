#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CreoRoad.h"
#include "fixture/GeometryCache.h"
#include "sweep/Sweep.h"

namespace {

std::vector<std::string> examples() {
    std::vector<std::string> files;
    const char* source = std::getenv("VYR_SOURCE_DIR");
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(source ? source : ".") + "/examples"))
        if (entry.path().extension() == ".json")
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// Later calls of one place fail too, but only a few of each: enough to meet a place's first and last
// calls, fast enough for every build.
constexpr std::size_t kPointsPerSite = 2;

}  // namespace

// Every example exported with STEP files, and the largest once more with STL files and frames, so
// that every place of the export that calls the toolkit fails at least once.
TEST(CreoSweep, EveryToolkitCallFailingAloneEndsHonestly) {
    const std::vector<std::string> files = examples();
    ASSERT_GE(files.size(), 3u);
    struct Setting {
        std::string example;
        std::map<std::string, std::string> environment;
    };
    std::vector<Setting> settings;
    for (const std::string& file : files)
        settings.push_back({file, {}});
    settings.push_back({files.front() == files.back() ? files.front() : files[1],
                        {{"CADOption", "STL"}, {"BH_QORBEL_CSEXPORT_PRE", ""}}});
    auto geometry = std::make_shared<fixture::GeometryCache>();
    std::size_t points = 0;
    for (const Setting& setting : settings) {
        CreoRoad road(setting.example, setting.environment, geometry);
        const sweep::SweepResult result = sweep::runSweep(road, kPointsPerSite);
        EXPECT_GT(result.callsMade, 0u) << road.name();
        for (const std::string& fault : result.faults)
            ADD_FAILURE() << fault;
        std::cout << road.name() << ": " << result.callsMade << " calls at " << result.distinctSites
                  << " places, " << result.pointsRun << " failure points\n";
        points += result.pointsRun;
    }
    std::cout << "failure points covered: " << points << "\n";
}
