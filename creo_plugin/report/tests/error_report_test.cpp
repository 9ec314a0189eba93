/*
 * Checks the formatter against complete literal entries, one table row per case. Each row holds
 * the arguments, the expected text and a description that also becomes the test's name. Whole
 * strings are compared, so labels, separators, line ends and the closing rule are all covered.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "ErrorReport.h"

namespace {

// Spelled out here as well, so a changed rule length in the formatter fails the rows.
const std::string kRule(81, '-');

struct EntryCase {
    const char* what;
    std::vector<std::string> names;
    std::string name;
    std::string details;
    bool constraint;
    std::string expected;
};

class FormatErrorEntryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(FormatErrorEntryTest, WritesTheFourLines) {
    const EntryCase& c = GetParam();
    EXPECT_EQ(FormatErrorEntry(c.names, c.name, c.details, c.constraint), c.expected);
}

// The rows separate an empty name list, which gives Unknown, from an empty name within a list,
// which gives ''. The last row shows that quotes and markup characters are not escaped and that
// empty texts still keep their labels.
INSTANTIATE_TEST_SUITE_P(
    Entries, FormatErrorEntryTest,
    ::testing::Values(
        EntryCase{"two component paths",
                  {"12", "12/5"},
                  "Coincident_12_0",
                  "X",
                  true,
                  "Constrained Instances: '12', '12/5'\nConstraint Name: Coincident_12_0\n"
                  "Error Details: X\n" +
                      kRule + "\n"},
        EntryCase{
            "no names",
            {},
            "Mate1",
            "Y",
            true,
            "Constrained Instances: Unknown\nConstraint Name: Mate1\nError Details: Y\n" + kRule + "\n"},
        EntryCase{
            "reference on the assembly itself",
            {"", "7"},
            "Align_3",
            "Z",
            true,
            "Constrained Instances: '', '7'\nConstraint Name: Align_3\nError Details: Z\n" + kRule + "\n"},
        EntryCase{
            "joint wording",
            {"Rod:1", "Crank:2"},
            "Rotational 4",
            "no axis",
            false,
            "Jointed Instances: 'Rod:1', 'Crank:2'\nJoint Name: Rotational 4\nError Details: no axis\n" +
                kRule + "\n"},
        EntryCase{
            "one name, texts taken as they are",
            {"it's <a> & b"},
            "",
            "",
            true,
            "Constrained Instances: 'it's <a> & b'\nConstraint Name: \nError Details: \n" + kRule + "\n"}),
    [](const ::testing::TestParamInfo<EntryCase>& info) {
        // Test names may hold only letters, digits and underscores, so other characters are
        // replaced: "joint wording" becomes "joint_wording". Two descriptions must not become
        // equal this way, since names have to be unique.
        std::string name;
        // The cast is needed because isalnum is undefined for negative char values.
        for (const char* p = info.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

}  // namespace
