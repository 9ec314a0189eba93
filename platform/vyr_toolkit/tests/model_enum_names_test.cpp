/*
 * Checks that the enumeration names convert both ways. A template runs the same checks on each
 * pair of conversion functions, given the values that have names and the value that stands for
 * unknown. Status codes have a separate test, because their unknown error has a name of its own
 * and would fail the template's last check.
 */
#include <gtest/gtest.h>

#include <string>

#include "vyr_toolkit/util.h"

namespace {

// Every named value reads back from its name; names are case-sensitive; a name the toolkit does not
// know gives the unknown value, and a value without a name gives "Unknown".
template <class E>
void expectNames(E (*fromText)(const std::string&), std::string (*toText)(E),
                 std::initializer_list<int> values, E unknown) {
    for (int v : values) {
        E value = static_cast<E>(v);
        std::string name = toText(value);
        SCOPED_TRACE(name);
        // Catches a listed value that has no name.
        EXPECT_NE(name, "Unknown");
        EXPECT_EQ(fromText(name), value);
    }
    // Text that matches no name, the empty one included, must give the unknown value and not the
    // first enumerator.
    EXPECT_EQ(fromText("no such name"), unknown);
    EXPECT_EQ(fromText(""), unknown);
    EXPECT_EQ(toText(unknown), "Unknown");
}

TEST(ModelEnumNames, EveryEnumerationRoundTrips) {
    expectNames(util::fromStrToMassUnit, util::fromMassUnitToStr, {0, 1, 2, 3, 4, 5}, VYRT_MASS_UNKNOWN);
    // Value 3 is left out here, and likewise for volume and area; for constraint types it is 2.
    // The lists are therefore spelled out instead of being counted up.
    expectNames(util::fromStrToLengthUnit, util::fromLengthUnitToStr, {0, 1, 2, 4, 5}, VYRT_LENGTH_UNKNOWN);
    expectNames(util::fromStrToInertiaUnit, util::fromInertiaUnitToStr, {0, 1, 2, 3, 4, 5, 6},
                VYRT_INERTIA_UNKNOWN);
    expectNames(util::fromStrToVolUnit, util::fromVolUnitToStr, {0, 1, 2, 4, 5}, VYRT_VOL_UNKNOWN);
    expectNames(util::fromStrToSAreaUnit, util::fromSAreaUnitToStr, {0, 1, 2, 4, 5}, VYRT_SAREA_UNKNOWN);
    expectNames(util::fromStrToAngleUnit, util::fromAngleUnitToStr, {0, 1}, VYRT_ANGLE_UNKNOWN);
    expectNames(util::fromStrToRotType, util::fromRotTypeToStr, {0, 1, 2}, VYRT_ROT_UNKNOWN);
    expectNames(util::fromStrToJointType, util::fromJointTypeToStr, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
                VYRT_JOINT_UNKNOWN);
    expectNames(util::fromStrToPrimType, util::fromPrimTypeToStr, {0, 1, 2, 3}, VYRT_PRIM_UNKNOWN);
    expectNames(util::fromStrToConstrainType, util::fromConstrainTypeToStr, {0, 1, 3, 4, 5, 6, 7},
                VYRT_CONSTRAIN_UNKNOWN);
    // Differs from a known name only in case, so it must not match.
    EXPECT_EQ(util::fromStrToMassUnit("Kg"), VYRT_MASS_UNKNOWN);
}

TEST(ModelEnumNames, StatusNames) {
    for (VyrtError e :
         {VYRT_NO_ERROR, VYRT_UNKNOWN_ERROR, VYRT_INVALID_INPUT, VYRT_INVALID_UNITS,
          VYRT_TALVOX_CONNECT_ERROR, VYRT_FILE_OPEN_ERROR, VYRT_FILE_PARSE_ERROR, VYRT_FILE_WRITE_ERROR}) {
        // Each status must have a distinct name, or two of them could not both read back
        // correctly.
        EXPECT_EQ(util::fromStrToError(util::fromErrorToStr(e)), e);
        EXPECT_NE(util::fromErrorToStr(e), "Unknown");
    }
    EXPECT_EQ(util::fromErrorToStr(VYRT_NO_ERROR), "NoError");
    // A value outside the enumeration falls back to "Unknown".
    EXPECT_EQ(util::fromErrorToStr(static_cast<VyrtError>(42)), "Unknown");
}

}  // namespace
