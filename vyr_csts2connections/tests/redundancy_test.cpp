/*
 * Runs each redundancy case through the engine as a single instance pair and compares, in order,
 * the names of the constraints its connection still uses, then the resulting joint type.
 */
#include <gtest/gtest.h>

#include "FrameReadback.h"
#include "RuleCases.h"
#include "vyr_csts2connections/Constraints2Connections.h"

using namespace fixture;
using vyr::csts2connections::Connection;

TEST(RedundancyRemoval, Table) {
    for (const RedundancyCase& c : redundancyCases()) {
        SCOPED_TRACE(c.what);
        const Connection connection = inferOne(c.group);
        std::vector<std::string> kept;
        for (const C& k : connection.getConstraints()) {
            kept.push_back(k.getName());
        }
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(connection.getTypeName(), c.type);
    }
}
