/*
 * Checks which mass and length codes CadUnit accepts, that a refused pair can be followed by a
 * valid one, and that the default unit is one shared object.
 */
#include <gtest/gtest.h>

#include "vyr_toolkit/CadUnit.h"

using vyr_toolkit::CadUnit;

namespace {

TEST(CadUnit, TakesOnlyTheListedUnits) {
    struct Case {
        int mass;
        int length;
        bool taken;
    };
    // Length 3 is refused although 2 and 4 are taken, so a plain range test would not do.
    const Case cases[] = {
        {0, 0, true},  {5, 5, true},  {3, 4, true},   {2, 2, true},   {1, 1, true},
        {6, 0, false}, {0, 3, false}, {-1, 0, false}, {0, -1, false}, {0, 6, false},
    };
    for (const Case& c : cases) {
        CadUnit unit;
        unit.set(c.mass, c.length);
        EXPECT_EQ(unit.isValid(), c.taken) << c.mass << "," << c.length;
        // A refusal sets both members to -1, including the half that was acceptable: {6, 0} also
        // loses its length.
        EXPECT_EQ(static_cast<int>(unit.massUnit), c.taken ? c.mass : -1);
        EXPECT_EQ(static_cast<int>(unit.lengthUnit), c.taken ? c.length : -1);
    }
}

TEST(CadUnit, ARejectedPairIsRecoveredByAValidOne) {
    CadUnit unit;
    EXPECT_TRUE(unit.isValid());
    unit.set(VYRT_G, static_cast<VyrtLengthUnit>(3));
    EXPECT_FALSE(unit.isValid());
    unit.set(VYRT_G, VYRT_MM);
    EXPECT_TRUE(unit.isValid());
    EXPECT_EQ(unit.massUnit, VYRT_G);
}

TEST(CadUnit, DefaultIsOneRecordForTheProcess) {
    // Compares addresses, not values.
    EXPECT_EQ(&vyr_toolkit::s_getDefaultCadUnit(), &vyr_toolkit::s_getDefaultCadUnit());
}

}  // namespace
