/*
 * Checks the two helpers that turn the text of a number box into a double and back. Parsing gives
 * an empty optional for a refused text, so the tables can tell refusal from a real zero.
 * Formatting takes a printf-style format. Both must keep the decimal point whatever locale the
 * process uses.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "NumberBoxText.h"
#include "testsupport/CommaLocale.h"

namespace {

struct ParseCase {
    std::string text;
    // No value means that the text must be refused.
    std::optional<double> expected;
};

TEST(ParseNumberBoxText, AcceptsOneNumberAndRefusesEverythingElse) {
    const ParseCase cases[] = {
        {"1e-5", 1e-5},
        {" 0.001", 0.001},
        {"2.5E-3", 2.5e-3},
        {"0", 0.0},
        {"+3", 3.0},
        {"7,", 7.0},
        {"\t4\n", 4.0},
        // Passes the character and piece tests; "%lf" reads the leading number.
        {"1-2", 1.0},
        {"1e-5e", std::nullopt},
        {"1..2", std::nullopt},
        {"1 2", std::nullopt},
        {"1,2", std::nullopt},
        {"abc", std::nullopt},
        {"5mm", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {"e", std::nullopt},
        {"3(", std::nullopt},
        {"3_", std::nullopt},
    };
    for (const ParseCase& c : cases)
        EXPECT_EQ(sldwks2mb::ParseNumberBoxText(c.text), c.expected) << '"' << c.text << '"';
}

TEST(ParseNumberBoxText, ReadsTextsLongerThanAFixedBuffer) {
    std::string text = std::string(300, ' ') + "0.25";
    EXPECT_EQ(sldwks2mb::ParseNumberBoxText(text), 0.25);
    // The value is 1e-401, far below the smallest double, so it underflows to zero. It must still
    // count as a number and not as a refusal.
    std::string digits = "0." + std::string(400, '0') + "1";
    ASSERT_TRUE(sldwks2mb::ParseNumberBoxText(digits).has_value());
    EXPECT_EQ(*sldwks2mb::ParseNumberBoxText(digits), 0.0);
}

TEST(NumberBoxText, NumbersIgnoreTheProcessLocale) {
    // The comma locale is in force while this object lives, so it must outlast both checks.
    testsupport::CommaLocale comma;
    if (!comma.active())
        GTEST_SKIP() << "no locale with a decimal comma here";
    EXPECT_EQ(sldwks2mb::ParseNumberBoxText("0.5"), 0.5);
    EXPECT_EQ(sldwks2mb::FormatNumberBoxValue("%g", 0.5), "0.5");
}

TEST(FormatNumberBoxValue, PrintsWithTheDisplayFormat) {
    EXPECT_EQ(sldwks2mb::FormatNumberBoxValue("%g", 1e-5), "1e-05");
    EXPECT_EQ(sldwks2mb::FormatNumberBoxValue("%g", 0.01), "0.01");
    EXPECT_EQ(sldwks2mb::FormatNumberBoxValue("%g", 1e-12), "1e-12");
    EXPECT_EQ(sldwks2mb::FormatNumberBoxValue("%.3f", 2.0), "2.000");
}

}  // namespace
