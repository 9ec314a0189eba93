#include <gtest/gtest.h>

#include "RuleCases.h"
#include "vyr_csts2connections/Constraints2Connections.h"

using namespace fixture;
using vyr::csts2connections::Connection;
using vyr::csts2connections::Constraints2Connections;

namespace {

Connection inferOne(const std::vector<C>& group) {
    Constraints2Connections engine;
    for (const C& c : group) {
        engine.add(c);
    }
    engine.computeConnections();
    EXPECT_EQ(engine.getConnections().size(), 1u);
    return engine.getConnections().front();
}

}  // namespace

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
