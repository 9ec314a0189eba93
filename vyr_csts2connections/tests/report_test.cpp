/*
 * Pins the exact text that the engine's print writes to standard output. The connections are
 * computed first, then the report is captured as a string and compared. One test matches a
 * complete listing, with its names, sections and frames, while another searches for a turned frame
 * to fix the order in which matrix elements are printed.
 */
#include <gtest/gtest.h>

#include "Assembly.h"
#include "vyr_csts2connections/Constraints2Connections.h"

using namespace fixture;
using vyr::csts2connections::Constraints2Connections;

namespace {

std::string reportOf(const Constraints2Connections& engine, const std::vector<std::string>& names) {
    // The capture takes everything written to stdout until it is read back, so nothing else may
    // print in between. GoogleTest allows only one such capture at a time.
    testing::internal::CaptureStdout();
    engine.print(names);
    return testing::internal::GetCapturedStdout();
}

}  // namespace

TEST(ConnectionReport, NoConnectionsGiveAnEmptyLine) {
    Constraints2Connections engine;
    engine.computeConnections();
    // The same closing newline follows the last separator in the full listing below.
    EXPECT_EQ(reportOf(engine, {}), "\n");
}

// A ball joint of the top assembly (empty instance path) whose constraint was added twice, and a
// planar joint between two instances; only one name is passed.
TEST(ConnectionReport, ListsConstraintsAndFrames) {
    const Instance top{{}, Transform3()};
    // The shift makes local and assembly coordinates differ: the ball centre (1, 2, 3) prints as
    // (0, 2, 3) in P's frame but stays (1, 2, 3) in the top assembly's.
    const Instance p{{"P"}, Transform3(Vector3(1, 0, 0))};
    const Instance qr{{"Q", "R"}, Transform3()};
    const Vector3 ball(1, 2, 3);
    Constraints2Connections engine;
    // Added first yet expected as Connection 2, so the report does not follow the order of adding.
    // The single name passed goes to the ball joint, and this one prints an empty name.
    engine.add(C(C::Coincident, "face", geometry(G::Plane, p, Vector3(0, 0, 0)),
                 geometry(G::Plane, qr, Vector3(0, 0, 0), Vector3(0, 0, -1))));
    engine.add(C(C::Coincident, "ball", geometry(G::Point, top, ball), geometry(G::Point, p, ball)));
    // The instances are swapped relative to "ball", but both constraints must land in one group.
    // One is then removed as redundant, which is why that connection has a Constraints Original
    // section and the planar one has none.
    engine.add(C(C::Coincident, "ball again", geometry(G::Point, p, ball), geometry(G::Point, top, ball)));
    engine.computeConnections();

    const std::string expected =
        "Connection 1\n"
        "  Name: joint one\n"
        "  Type: Spherical\n"
        "  Constraints Used\n"
        "  ----------------\n"
        "  Name: ball\n"
        "  Constraints Original\n"
        "  --------------------\n"
        "  Name: ball\n"
        "  Name: ball again\n"
        "  Base Frame\n"
        "  ----------\n"
        "  \n"
        "+1.000000e+00 +0.000000e+00 +0.000000e+00\n"
        "+0.000000e+00 +1.000000e+00 +0.000000e+00\n"
        "+0.000000e+00 +0.000000e+00 +1.000000e+00\n"
        "+1.000000e+00 +2.000000e+00 +3.000000e+00\n"
        "  Follower Frame\n"
        "  --------------\n"
        "  P\n"
        "+1.000000e+00 +0.000000e+00 +0.000000e+00\n"
        "+0.000000e+00 +1.000000e+00 +0.000000e+00\n"
        "+0.000000e+00 +0.000000e+00 +1.000000e+00\n"
        "+0.000000e+00 +2.000000e+00 +3.000000e+00\n"
        "------------------------------------\n"
        "Connection 2\n"
        "  Name: \n"
        "  Type: Planar\n"
        "  Constraints Used\n"
        "  ----------------\n"
        "  Name: face\n"
        "  Base Frame\n"
        "  ----------\n"
        "  P\n"
        "+1.000000e+00 +0.000000e+00 +0.000000e+00\n"
        "+0.000000e+00 +1.000000e+00 +0.000000e+00\n"
        "+0.000000e+00 +0.000000e+00 +1.000000e+00\n"
        "-1.000000e+00 +0.000000e+00 +0.000000e+00\n"  // the assembly origin seen from P
        "  Follower Frame\n"
        "  --------------\n"
        "  Q/R\n"
        "+1.000000e+00 +0.000000e+00 +0.000000e+00\n"
        "+0.000000e+00 +1.000000e+00 +0.000000e+00\n"
        "+0.000000e+00 +0.000000e+00 +1.000000e+00\n"
        "+0.000000e+00 +0.000000e+00 +0.000000e+00\n"
        "------------------------------------\n"
        "\n";
    EXPECT_EQ(reportOf(engine, {"joint one"}), expected);
}

// The identity rotations in the listing above read the same when transposed, so only a turned
// frame can show whether rows or columns are printed. Printed by columns, the first line here
// would be 0 1 0 instead of 0 0 1.
TEST(ConnectionReport, RotatedFrameRowsFollowTheMatrixRows) {
    // A pin along x: the frame's z axis is x, so the third column of the rotation is (1, 0, 0).
    const Instance a{{"A"}, Transform3()};
    const Instance b{{"B"}, Transform3()};
    Constraints2Connections engine;
    engine.add(C(C::Concentric, "axis", geometry(G::Cylinder, a, Vector3(0, 0, 0), Vector3(1, 0, 0)),
                 geometry(G::Cylinder, b, Vector3(0, 0, 0), Vector3(1, 0, 0))));
    engine.computeConnections();
    const std::string report = reportOf(engine, {"pin"});
    // x = J (made orthogonal to z), y = z x x = K, z = I; rows of [x y z].
    EXPECT_NE(report.find("  A\n"
                          "+0.000000e+00 +0.000000e+00 +1.000000e+00\n"
                          "+1.000000e+00 +0.000000e+00 +0.000000e+00\n"
                          "+0.000000e+00 +1.000000e+00 +0.000000e+00\n"),
              std::string::npos)
        << report;
}
