/*
 * Runs a road once with no call failing to learn which calls it makes, then once more for each
 * call that planFailurePoints picks, with that call failing. Each outcome goes through
 * checkOutcome, and a fault is collected as text instead of stopping the sweep.
 */
#include "sweep/Sweep.h"

#include <set>
#include <utility>
#include <vector>

#include "sweep/OutcomeCheck.h"
#include "sweep/RunFolder.h"
#include "sweep/SweepPlan.h"

namespace sweep {

namespace {

std::string describe(const ExportRoad& road, const FailurePoint* point) {
    if (point == nullptr)
        return road.name() + ", no call failing";
    return road.name() + ", " + point->call + " #" + std::to_string(point->occurrence) + " at " +
           point->site + " failing";
}

}  // namespace

SweepResult runSweep(ExportRoad& road, std::size_t perSite) {
    SweepResult result;
    std::vector<FailurePoint> calls;
    {
        // The folder lives for this block only, so the clean run's output is gone before the first
        // failing run.
        RunFolder folder;
        RoadRun clean = road.run(folder.path(), nullptr);
        std::string fault = checkOutcome(clean);
        if (!clean.reportedSuccess)
            fault += (fault.empty() ? "" : "; ") + std::string("a clean run must succeed");
        if (!fault.empty())
            result.faults.push_back(describe(road, nullptr) + ": " + fault + " (shown: " + clean.shown + ")");
        calls = std::move(clean.calls);
    }
    result.callsMade = calls.size();
    std::set<std::pair<std::string, std::string>> sites;
    // Sites are told apart by call name and place together: one call made from two places counts
    // as two.
    for (const FailurePoint& call : calls)
        sites.insert({call.call, call.site});
    result.distinctSites = sites.size();

    for (const FailurePoint& point : planFailurePoints(calls, perSite)) {
        RunFolder folder;
        RoadRun run = road.run(folder.path(), &point);
        ++result.pointsRun;
        std::string fault = checkOutcome(run);
        // A point comes from the clean run's record, so not meeting it again means this run took
        // another path.
        if (!run.failureGiven)
            fault += (fault.empty() ? "" : "; ") + std::string("the call was not reached");
        if (!fault.empty())
            result.faults.push_back(describe(road, &point) + ": " + fault + " (shown: " + run.shown + ")");
    }
    return result;
}

}  // namespace sweep
