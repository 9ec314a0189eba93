#include <gtest/gtest.h>

#include "Constraints.h"
#include "vyr_csts2connections/Constraints2Connections.h"

using namespace fixture;
using vyr::csts2connections::Connection;
using vyr::csts2connections::Constraints2Connections;

namespace {

struct RedundancyCase {
    const char* what;
    std::vector<C> group;
    std::vector<std::string> kept;  // in the order the rules see them
    const char* type;
};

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
    const Vector3 p(1, 0.5, 0), z(0, 0, 1), x(1, 0, 0), y(0, 1, 0), top(0, 0, 2);
    const Vector3 oblique = unit(1, 0, 1);
    const Vector3 off = p + Vector3(2, 0, 0);
    auto pl = [&](const char* n, const Vector3& d) { return planes(C::Parallel, n, top, d, top, d); };
    auto pp = [&](const char* n, const Vector3& a, const Vector3& b) {
        return planes(C::Perpendicular, n, top, a, top, b);
    };
    auto an = [&](const char* n) { return planes(C::Angle, n, top, z, top, oblique); };
    auto linePl = [&](const char* n, const Vector3& d) { return lines(C::Parallel, n, top, d, top, d); };
    const RedundancyCase cases[] = {
        {"same pin twice", {lineCn("pin", p, z), lineCn("pin again", p, z)}, {"pin"}, "Cylindrical"},
        {"same pin, geometries swapped",
         {lineCn("pin", p, z), lineCn("pin swapped", p, z, true)},
         {"pin"},
         "Cylindrical"},
        {"parallel planes of one pair", {planeCn("f1", p, z), planeCn("f2", top, z)}, {"f1"}, "Planar"},
        {"1 plane, parallel distance", {planeCn("f", p, z), planeDt("d", top, z, 1)}, {"f"}, "Planar"},
        {"distance across the plane stays, added order",
         {planeDt("d", top, x, 1), planeCn("f", p, z)},
         {"d", "f"},
         "Prismatic"},
        {"2 plane, parallel planes", {planeCn("f", p, z), pl("pl", z)}, {"f"}, "Planar"},
        {"3 plane, perpendicular planes", {planeCn("f", p, z), pp("pp", z, x)}, {"f"}, "Planar"},
        {"4 plane, angle", {planeCn("f", p, z), an("an")}, {"f"}, "Planar"},
        {"5 plane, parallel lines", {planeCn("f", p, z), linePl("lp", z)}, {"f"}, "Planar"},
        {"6 distance, parallel planes", {planeDt("d", p, z, 1), pl("pl", z)}, {"d"}, "Planar"},
        {"7 distance, perpendicular planes", {planeDt("d", p, z, 1), pp("pp", z, x)}, {"d"}, "Planar"},
        {"8 distance, angle", {planeDt("d", p, z, 1), an("an")}, {"d"}, "Planar"},
        {"9 distance, parallel lines", {planeDt("d", p, z, 1), linePl("lp", z)}, {"d"}, "Planar"},
        {"10 axis, coaxial pin", {cylCc("axis", p, z), lineCn("pin", p, z)}, {"axis"}, "Cylindrical"},
        // An offset pin locks the rotation about the axis.
        {"10 axis, offset pin stays",
         {cylCc("axis", p, z), lineCn("pin", off, z)},
         {"axis", "pin"},
         "Prismatic"},
        {"11 axis, coaxial line distance",
         {cylCc("axis", p, z), lines(C::Distance, "ld", p, z, p + Vector3(0, 1, 0), z)},
         {"axis"},
         "Cylindrical"},
        {"11 axis, offset line distance stays",
         {cylCc("axis", p, z), lines(C::Distance, "ld", off, z, off + Vector3(0, 1, 0), z)},
         {"axis", "ld"},
         "Weld"},
        {"12 axis, parallel lines", {cylCc("axis", p, z), linePl("lp", z)}, {"axis"}, "Cylindrical"},
        {"13 axis, parallel planes", {cylCc("axis", p, z), pl("pl", z)}, {"axis"}, "Cylindrical"},
        {"14 axis, perpendicular planes", {cylCc("axis", p, z), pp("pp", z, x)}, {"axis"}, "Cylindrical"},
        {"15 pin, parallel lines", {lineCn("pin", p, z), linePl("lp", z)}, {"pin"}, "Cylindrical"},
        {"16 pin, coaxial line distance",
         {lineCn("pin", p, z), lines(C::Distance, "ld", p, z, p + Vector3(0, 1, 0), z)},
         {"pin"},
         "Cylindrical"},
        {"16 pin, offset line distance stays",
         {lineCn("pin", p, z), lines(C::Distance, "ld", off, z, off + Vector3(0, 1, 0), z)},
         {"pin", "ld"},
         "Weld"},
        {"17 line distance, parallel lines",
         {lines(C::Distance, "ld", p, z, p + Vector3(0, 1, 0), z), linePl("lp", z)},
         {"ld"},
         "Weld"},
        {"18 pin, parallel planes", {lineCn("pin", p, z), pl("pl", z)}, {"pin"}, "Cylindrical"},
        {"19 pin, perpendicular planes normal along it",
         {lineCn("pin", p, z), pp("pp", z, x)},
         {"pin"},
         "Cylindrical"},
        // Only B's normal lies along the pin; turning about the pin keeps the planes perpendicular.
        {"19 pin, perpendicular planes, B's normal along it",
         {lineCn("pin", p, z), pp("pp", x, z)},
         {"pin"},
         "Cylindrical"},
        {"pin, perpendicular planes across it stays",
         {lineCn("pin", p, z), pp("pp", x, y)},
         {"pin", "pp"},
         "Prismatic"},
        // Every rule gets its turn: the distance goes by rule 1 and the parallel planes by rule 2.
        {"plane, parallel distance, parallel planes",
         {planeCn("f", p, z), planeDt("d", top, z, 1), pl("pl", z)},
         {"f"},
         "Planar"},
        // After a removal the key texts order the rest: CylCylCc before PlnPlnCn.
        {"plane, coaxial pin, axis",
         {planeCn("f", top, z), lineCn("pin", p, z), cylCc("axis", p, z)},
         {"axis", "f"},
         "Revolute"},
    };
    for (const RedundancyCase& c : cases) {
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
