#include <gtest/gtest.h>

#include "../src/KeyRank.h"
#include "Assembly.h"

using namespace fixture;
using vyr::csts2connections::KeyRank;
using vyr::csts2connections::keyRankOf;
using vyr::csts2connections::keyTextOf;
using vyr::csts2connections::operator""_key;

using vyr::csts2connections::kKeyRankCount;

// The rules' literals are worked out by the compiler, with the same ranks as the table.
static_assert("CirCirAn"_key == 0);
static_assert("UnkUnkUn"_key == kKeyRankCount - 1);
static_assert("PlnPln"_key == kKeyRankCount);
static_assert("PlnPlnXx"_key == kKeyRankCount);

// The ranks stand in for the key texts when constraints are filed and rules matched: they must
// sort as the texts do and name them one to one.
TEST(KeyRank, RanksSortAsTheirTextsAndNameThemOneToOne) {
    for (KeyRank rank = 0; rank < kKeyRankCount; ++rank) {
        EXPECT_EQ(keyRankOf(keyTextOf(rank)), rank) << keyTextOf(rank);
        if (rank > 0) {
            EXPECT_LT(keyTextOf(rank - 1), keyTextOf(rank));
        }
    }
    EXPECT_EQ("PlnPlnCn"_key, keyRankOf("PlnPlnCn"));
    EXPECT_EQ("LinCylCc"_key, keyRankOf("LinCylCc"));
    EXPECT_EQ("SphPntRg"_key, keyRankOf("SphPntRg"));
    EXPECT_EQ(keyRankOf("PlnPln"), kKeyRankCount);
    EXPECT_EQ(keyRankOf("XxxYyyZz"), kKeyRankCount);
}

// Every geometry and kind a constraint can carry, values outside the named ones included, gets the
// rank of the key text the constraint itself gives.
TEST(KeyRank, AConstraintsRankIsThatOfItsKeyText) {
    const Instance a = instanceA(), b = instanceB();
    const Vector3 p(1, 0.5, 0), z(0, 0, 1);
    for (int one = 0; one <= G::Unknown + 1; ++one) {
        for (int two = 0; two <= G::Unknown + 1; ++two) {
            for (int kind = 0; kind <= C::Unknown + 1; ++kind) {
                const C c(static_cast<C::Type>(kind), "c", geometry(static_cast<G::Type>(one), a, p, z),
                          geometry(static_cast<G::Type>(two), b, p, z));
                EXPECT_EQ(keyTextOf(keyRankOf(c)), c.getConstraintType());
            }
        }
    }
}
