/*
 * Checks text conversion, character replacement and number formatting against exact expected
 * strings, with one table of numbers run both in the default locale and under a decimal-comma
 * locale.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/ScopedCodePage.h"
#include "testsupport/CommaLocale.h"
#include "vyr_toolkit/util.h"

TEST(Util, ToUtf8FollowsLocalCodePage) {
    EXPECT_EQ(util::to_utf8_String("A\xE9"), "A\xC3\xA9");
    // Changes the code page only after the first check, which relies on the default one, where the
    // byte E9 is U+00E9.
    platform::ScopedCodePage sjis("Shift_JIS");
    EXPECT_EQ(util::to_utf8_String("\x93\xFA"), "\xE6\x97\xA5");
}

TEST(Util, ReplaceCharReplacesEveryOccurrence) {
    EXPECT_EQ(util::replace_char("PIN/A/B", '/', '-'), "PIN-A-B");
    EXPECT_EQ(util::replace_char("", '/', '-'), "");
    EXPECT_EQ(util::replace_char("abc", 'x', '-'), "abc");
}

struct NumberCase {
    double value;
    const char* text;
};

// Each text is the shortest that reads back as the same double, so 0.1 has no trail of digits and
// -2.0 no point.
const NumberCase kNumberCases[] = {{0.0, "0"},        {1.5, "1.5"},
                                   {0.1, "0.1"},      {-2.0, "-2"},
                                   {1e300, "1e+300"}, {std::numeric_limits<double>::infinity(), "inf"}};

TEST(Util, NumbersAreShortest) {
    for (const NumberCase& c : kNumberCases)
        EXPECT_EQ(util::to_string(c.value), c.text);
}

TEST(Util, NumbersNeverFollowTheProcessLocale) {
    testsupport::CommaLocale comma;
    // Such a locale has to be installed on the machine, so its absence skips the test instead of
    // failing it.
    if (!comma.active())
        GTEST_SKIP() << "no locale with a decimal comma here (scripts/install-deps generates de_DE.UTF-8)";
    for (const NumberCase& c : kNumberCases)
        EXPECT_EQ(util::to_string(c.value), c.text) << comma.name();
}

TEST(Util, RunsAndMatrices) {
    const double nine[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::string text;
    ASSERT_TRUE(util::to_string(text, nine, 9));
    EXPECT_EQ(text, "1,0,0,0,1,0,0,0,1");
    // With rows and columns given, commas separate the values of a row and semicolons the rows.
    ASSERT_TRUE(util::to_string(text, nine, 3, 3));
    EXPECT_EQ(text, "1,0,0;0,1,0;0,0,1");
    // A null array with a count above zero fails and also clears the text left by the previous
    // call; with a count of zero it is a valid empty run.
    EXPECT_FALSE(util::to_string(text, nullptr, 3));
    EXPECT_EQ(text, "");
    EXPECT_TRUE(util::to_string(text, nullptr, 0));
}
