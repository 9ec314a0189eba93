#include <gtest/gtest.h>

#include <clocale>
#include <limits>

#include "platform/ScopedCodePage.h"
#include "vyr_toolkit/util.h"

TEST(Util, ToUtf8FollowsLocalCodePage) {
    EXPECT_EQ(util::to_utf8_String("A\xE9"), "A\xC3\xA9");
    platform::ScopedCodePage sjis("Shift_JIS");
    EXPECT_EQ(util::to_utf8_String("\x93\xFA"), "\xE6\x97\xA5");
}

TEST(Util, ReplaceCharReplacesEveryOccurrence) {
    EXPECT_EQ(util::replace_char("PIN/A/B", '/', '-'), "PIN-A-B");
    EXPECT_EQ(util::replace_char("", '/', '-'), "");
    EXPECT_EQ(util::replace_char("abc", 'x', '-'), "abc");
}

TEST(Util, NumbersAreShortestAndNeverLocalised) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {{0.0, "0"},   {1.5, "1.5"},      {0.1, "0.1"},
                 {-2.0, "-2"}, {1e300, "1e+300"}, {std::numeric_limits<double>::infinity(), "inf"}};
    const char* previous = std::setlocale(LC_ALL, nullptr);
    std::string saved = previous != nullptr ? previous : "C";
    std::setlocale(LC_ALL, "de_DE.UTF-8");  // may be absent; the output must not change either way
    for (const auto& c : cases)
        EXPECT_EQ(util::to_string(c.value), c.text);
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(Util, RunsAndMatrices) {
    const double nine[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::string text;
    ASSERT_TRUE(util::to_string(text, nine, 9));
    EXPECT_EQ(text, "1,0,0,0,1,0,0,0,1");
    ASSERT_TRUE(util::to_string(text, nine, 3, 3));
    EXPECT_EQ(text, "1,0,0;0,1,0;0,0,1");
    EXPECT_FALSE(util::to_string(text, nullptr, 3));
    EXPECT_EQ(text, "");
    EXPECT_TRUE(util::to_string(text, nullptr, 0));
}
