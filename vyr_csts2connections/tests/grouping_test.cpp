#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "Constraints.h"
#include "FrameReadback.h"
#include "vyr_csts2connections/Constraints2Connections.h"

using namespace fixture;
using vyr::csts2connections::Constraints2Connections;

namespace {

std::vector<std::string> namesOf(const Connection& connection) {
    std::vector<std::string> names;
    for (const C& c : connection.getConstraints()) {
        names.push_back(c.getName());
    }
    return names;
}

Instance named(const std::string& uid, const Transform3& placement) {
    return {{uid}, placement};
}

std::string groupText(const C& c) {
    const unsigned int a = c.getKey().one, b = c.getKey().two;
    return std::to_string(a < b ? a : b) + std::to_string(a < b ? b : a);
}

}  // namespace

TEST(Grouping, NoConstraintsGiveNoConnections) {
    Constraints2Connections engine;
    engine.computeConnections();
    EXPECT_TRUE(engine.getConnections().empty());
}

TEST(Grouping, OnePerUnorderedPairInKeyTextOrder) {
    const Vector3 p(1, 0.5, 0), z(0, 0, 1), x(1, 0, 0);
    const Instance d{{"asm", "D"}, placement(Vector3(0, 1, 0), 45, Vector3(0, 0, 1))};
    Constraints2Connections engine;
    // B-D is added first but its text "93113774" "93113776" sorts after A-B's "93113773" "93113774".
    engine.add(planeCn("bd", p, z, false, Pair{instanceB(), d}));
    engine.add(lineCn("ab1", p, z));
    engine.add(planeCn("ab2", Vector3(0, 0, 2), z, true));  // listed B to A
    engine.add(pointCn("ab3", p + Vector3(0, 0, 4)));
    engine.computeConnections();
    ASSERT_EQ(engine.getConnections().size(), 2u);
    EXPECT_EQ(namesOf(engine.getConnections()[0]), (std::vector<std::string>{"ab1", "ab2", "ab3"}));
    EXPECT_EQ(engine.getConnections()[0].getTypeName(), "Weld");  // three constraints, no rule: fallback
    EXPECT_EQ(namesOf(engine.getConnections()[1]), (std::vector<std::string>{"bd"}));
    EXPECT_EQ(engine.getConnections()[1].getTypeName(), "Planar");

    // A second run appends the same connections again; the groups stay.
    engine.computeConnections();
    ASSERT_EQ(engine.getConnections().size(), 4u);
    EXPECT_EQ(namesOf(engine.getConnections()[2]), namesOf(engine.getConnections()[0]));
    EXPECT_EQ(engine.getConnections()[3].getTypeName(), "Planar");

    // A copy keeps its own groups: a constraint added to it joins the copied A-B group.
    Constraints2Connections copy = engine;
    copy.add(pointCn("ab4", p + Vector3(0, 0, 8), true));
    copy.computeConnections();
    ASSERT_EQ(copy.getConnections().size(), 6u);
    EXPECT_EQ(namesOf(copy.getConnections()[4]), (std::vector<std::string>{"ab1", "ab2", "ab3", "ab4"}));
    EXPECT_EQ(engine.getConnections().size(), 4u);
    (void)x;
}

// The texts decide, not the keys as numbers, the instance paths or the order of add: "100126"
// (instances "d" and "~") comes before "99126" ("c" and "~").
TEST(Grouping, OrderIsThatOfTheKeyTextsCharacterByCharacter) {
    const Vector3 p(1, 0.5, 0), z(0, 0, 1);
    const Transform3 ta = instanceA().placement, tb = instanceB().placement;
    const C first = lineCn("c~", p, z, false, Pair{named("c", ta), named("~", tb)});
    const C second = planeCn("d~", p, z, true, Pair{named("d", ta), named("~", tb)});
    ASSERT_EQ(groupText(first), "99126");
    ASSERT_EQ(groupText(second), "100126");
    Constraints2Connections engine;
    engine.add(first);
    engine.add(second);
    engine.computeConnections();
    ASSERT_EQ(engine.getConnections().size(), 2u);
    EXPECT_EQ(namesOf(engine.getConnections()[0]), (std::vector<std::string>{"d~"}));
    EXPECT_EQ(namesOf(engine.getConnections()[1]), (std::vector<std::string>{"c~"}));
}

// Pairs whose key texts coincide ("35" "123600" and "3512" "3600") or whose instances share a key
// ("Aa" and "BB") stay apart.
TEST(Grouping, DifferentPairsNeverMerge) {
    const Vector3 p(1, 0.5, 0), z(0, 0, 1), x(1, 0, 0);
    const Transform3 ta = instanceA().placement, tb = instanceB().placement;
    struct Case {
        const char* what;
        Pair first;
        Pair second;
    };
    const Case cases[] = {
        {"texts collide", Pair{named("#", ta), named("~N`", tb)}, Pair{named("nf", ta), named("qa", tb)}},
        {"keys collide", Pair{named("Aa", ta), named("X", tb)}, Pair{named("BB", ta), named("X", tb)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const C one = planeCn("one", p, z, false, c.first);
        const C two = lineCn("two", p, x, true, c.second);
        ASSERT_EQ(groupText(one), groupText(two));  // the fixture really collides
        Constraints2Connections engine;
        engine.add(two);
        engine.add(one);
        engine.computeConnections();
        ASSERT_EQ(engine.getConnections().size(), 2u);
        // Equal texts are ordered by the instance paths.
        EXPECT_EQ(engine.getConnections()[0].getTypeName(), "Planar");
        EXPECT_EQ(engine.getConnections()[1].getTypeName(), "Cylindrical");
        EXPECT_TRUE(C::isParallel(
            axisOf(worldPlacement({two}, engine.getConnections()[1].getBaseFrame()), Vector3::K()), x));
    }
}

// Between "Aa" and "BB" both geometries of a constraint carry one key; the rules still read each
// constraint on the right instance.
TEST(Grouping, InstancesSharingAKeyAreToldApartByPath) {
    const Vector3 p(1, 0.5, 0), z(0, 0, 1);
    const Pair pair{named("Aa", instanceA().placement), named("BB", instanceB().placement)};
    const std::vector<C> group{lineCn("pin", p, z, false, pair),
                               planeCn("face", Vector3(0, 0, 2), z, true, pair)};
    ASSERT_EQ(group[0].getKey().one, group[0].getKey().two);
    Constraints2Connections engine;
    for (const C& c : group) {
        engine.add(c);
    }
    engine.computeConnections();
    ASSERT_EQ(engine.getConnections().size(), 1u);
    const Connection& revolute = engine.getConnections().front();
    EXPECT_EQ(revolute.getTypeName(), "Revolute");
    EXPECT_EQ(revolute.getBaseFrame().getInstUids(), (std::vector<std::string>{"Aa"}));
    EXPECT_EQ(revolute.getFollowerFrame().getInstUids(), (std::vector<std::string>{"BB"}));
    EXPECT_TRUE(C::isParallel(axisOf(worldPlacement(group, revolute.getBaseFrame()), Vector3::K()), z));
}

// Enough pairs that the stored constraints span several chunks and the group index grows many
// times, each pair's two constraints added in separate rounds: every pair keeps exactly its own
// two, in the order added, and the connections come in key-text order.
TEST(Grouping, ManyPairsAddedInRoundsKeepTheirOwnConstraints) {
    const Vector3 p(1, 0.5, 0), z(0, 0, 1);
    const Transform3 ta = instanceA().placement, tb = instanceB().placement;
    const int pairs = 1500;
    std::vector<C> firsts, seconds;
    for (int i = 0; i < pairs; ++i) {
        const Pair pair{named("a" + std::to_string(i), ta), named("b" + std::to_string(i), tb)};
        firsts.push_back(lineCn("pin " + std::to_string(i), p, z, false, pair));
        seconds.push_back(planeCn("face " + std::to_string(i), Vector3(0, 0, 2), z, i % 2 == 1, pair));
    }
    Constraints2Connections engine;
    for (const C& c : firsts) {
        engine.add(c);
    }
    for (C c : seconds) {
        engine.add(std::move(c));
    }
    engine.computeConnections();
    ASSERT_EQ(engine.getConnections().size(), static_cast<std::size_t>(pairs));

    // Group text, then the smaller path (A's, geometry one of each pin), then the pin's name.
    std::vector<std::tuple<std::string, std::string, std::string>> expected;
    for (const C& c : firsts) {
        expected.emplace_back(groupText(c), c.getGeometryOne().getInstUidPath(), c.getName());
    }
    std::sort(expected.begin(), expected.end());
    for (int i = 0; i < pairs; ++i) {
        const Connection& connection = engine.getConnections()[i];
        const std::string pin = std::get<2>(expected[i]);
        ASSERT_EQ(namesOf(connection), (std::vector<std::string>{pin, "face " + pin.substr(4)})) << i;
        EXPECT_EQ(connection.getTypeName(), "Revolute");
    }
}

// A connection copied out stays whole after its engine is gone: its frames' instance uids and its
// constraints are its own.
TEST(Grouping, ConnectionsOutliveTheirEngine) {
    const Vector3 p(1, 0.5, 0), z(0, 0, 1);
    std::vector<Connection> kept;
    {
        Constraints2Connections engine;
        engine.add(lineCn("pin", p, z));
        engine.add(lineCn("pin again", p, z));
        engine.add(planeCn("face", Vector3(0, 0, 2), z, true));
        engine.computeConnections();
        kept = engine.getConnections();
    }
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].getTypeName(), "Revolute");
    EXPECT_EQ(namesOf(kept[0]), (std::vector<std::string>{"pin", "face"}));
    EXPECT_EQ(kept[0].getBaseFrame().getInstUids(), instanceA().uids);
    EXPECT_EQ(kept[0].getFollowerFrame().getInstUids(), instanceB().uids);
    EXPECT_EQ(kept[0].getConstraints()[1].getGeometryOne().getInstUids(), instanceB().uids);
}

// Constraints of one instance path share what the engine keeps of the instance, but a placement
// given differently with one of them stays that constraint's own.
TEST(Grouping, ConstraintsOfOnePathKeepTheirOwnPlacements) {
    const Vector3 p(1, 0.5, 0), z(0, 0, 1);
    const Transform3 moved(instanceA().placement.getRotation(), Vector3(5, -2, 1));
    const Pair placedAgain{Instance{instanceA().uids, moved}, instanceB()};
    Constraints2Connections engine;
    engine.add(lineCn("pin", p, z));
    engine.add(planeCn("face", Vector3(0, 0, 2), z, false, placedAgain));
    engine.computeConnections();
    ASSERT_EQ(engine.getConnections().size(), 1u);
    const std::vector<C>& used = engine.getConnections().front().getConstraints();
    ASSERT_EQ(namesOf(engine.getConnections().front()), (std::vector<std::string>{"pin", "face"}));
    auto translation = [](const G& g) {
        const Vector3& t = g.getTransform().getTranslation();
        return std::make_tuple(t.x(), t.y(), t.z());
    };
    auto given = [](const Transform3& t) {
        return std::make_tuple(t.getTranslation().x(), t.getTranslation().y(), t.getTranslation().z());
    };
    EXPECT_EQ(translation(used[0].getGeometryOne()), given(instanceA().placement));
    EXPECT_EQ(translation(used[1].getGeometryOne()), given(moved));
    EXPECT_EQ(translation(used[1].getGeometryTwo()), given(instanceB().placement));
    EXPECT_EQ(used[1].getGeometryOne().getInstUids(), instanceA().uids);
}
