/*
 * Thins a recorded run to the calls worth failing: it groups positions by call and place, picks up
 * to perSite from each group, and returns the picks in the order of the run.
 */
#include "sweep/SweepPlan.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

namespace sweep {

std::vector<FailurePoint> planFailurePoints(const std::vector<FailurePoint>& calls, std::size_t perSite) {
    // Positions in the run of the calls of each place.
    std::map<std::pair<std::string, std::string>, std::vector<std::size_t>> places;
    for (std::size_t i = 0; i < calls.size(); ++i)
        places[{calls[i].call, calls[i].site}].push_back(i);
    std::vector<std::size_t> chosen;
    // Zero is raised to one, so no place goes untested.
    const std::size_t wanted = std::max<std::size_t>(perSite, 1);
    for (const auto& place : places) {
        const std::vector<std::size_t>& at = place.second;
        if (at.size() <= wanted) {
            chosen.insert(chosen.end(), at.begin(), at.end());
            continue;
        }
        // One pick is handled apart because the spread below divides by wanted - 1.
        if (wanted == 1) {
            chosen.push_back(at.front());
            continue;
        }
        // Even steps from first to last: 10 calls with 4 wanted give positions 0, 3, 6 and 9.
        for (std::size_t j = 0; j < wanted; ++j)
            chosen.push_back(at[j * (at.size() - 1) / (wanted - 1)]);
    }
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    std::vector<FailurePoint> points;
    for (std::size_t i : chosen)
        points.push_back(calls[i]);
    return points;
}

}  // namespace sweep
