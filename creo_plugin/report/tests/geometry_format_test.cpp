/*
 * Checks which environment texts select STL and that the choice is made afresh at each call. The
 * table covers near misses of the exact text, and a separate test changes the variable between two
 * calls.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "GeometryFormat.h"
#include "platform/Environment.h"
#include "platform/ScopedEnvironment.h"

namespace {

struct FormatCase {
    const char* what;
    std::map<std::string, std::string> environment;
    GeometryFormat expected;
};

class GeometryFormatFromEnvironmentTest : public ::testing::TestWithParam<FormatCase> {};

// Each row sets up its own environment before the call, so no row builds on the one before it.
TEST_P(GeometryFormatFromEnvironmentTest, OnlyTheExactTextSelectsStl) {
    const FormatCase& c = GetParam();
    platform::ScopedEnvironment environment(c.environment);
    EXPECT_EQ(GeometryFormatFromEnvironment(), c.expected);
}

// The descriptions are used as test names without conversion, so a new row must keep to letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Environment, GeometryFormatFromEnvironmentTest,
    ::testing::Values(FormatCase{"unset", {}, GeometryFormat::STEP},
                      FormatCase{"STL", {{"CADOption", "STL"}}, GeometryFormat::STL},
                      FormatCase{"lower_case", {{"CADOption", "stl"}}, GeometryFormat::STEP},
                      FormatCase{"trailing_blank", {{"CADOption", "STL "}}, GeometryFormat::STEP},
                      FormatCase{"empty", {{"CADOption", ""}}, GeometryFormat::STEP},
                      FormatCase{"STEP", {{"CADOption", "STEP"}}, GeometryFormat::STEP}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.what); });

TEST(GeometryFormatFromEnvironment, ReadsTheEnvironmentAtEachCall) {
    platform::ScopedEnvironment environment({{"CADOption", "STL"}});
    EXPECT_EQ(GeometryFormatFromEnvironment(), GeometryFormat::STL);
    // Changed within the same process: a format remembered from the first call would still be STL
    // below.
    platform::Environment::set("CADOption", "STEP");
    EXPECT_EQ(GeometryFormatFromEnvironment(), GeometryFormat::STEP);
}

}  // namespace
