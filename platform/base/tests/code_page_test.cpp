#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/CodePage.h"
#include "platform/ScopedCodePage.h"

using platform::CodePage;
using platform::ScopedCodePage;

TEST(CodePage, DefaultIsWindows1252) {
    EXPECT_EQ(CodePage::local(), "CP1252");
    // e-acute and the euro sign, which sits at 0x80 in Windows-1252 only.
    EXPECT_EQ(CodePage::localToUtf8("caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(CodePage::wideToLocal(L"caf\u00E9 \u20AC"), "caf\xE9 \x80");
}

TEST(CodePage, CharacterMissingFromLocalCodePageBecomesQuestionMark) {
    EXPECT_EQ(CodePage::wideToLocal(L"a\u65E5b"), "a?b");
    EXPECT_EQ(CodePage::utf8ToLocal("a\xE6\x97\xA5"
                                    "b"),
              "a?b");
}

TEST(CodePage, ShiftJisRoundTripsAndKeepsBackslash) {
    ScopedCodePage sjis("Shift_JIS");
    const std::string local = "\x93\xFA\x96\x7B\\x";  // "Japan" in kanji, then a backslash
    EXPECT_EQ(CodePage::localToUtf8(local), "\xE6\x97\xA5\xE6\x9C\xAC\\x");
    EXPECT_EQ(CodePage::localToWide(local), L"\u65E5\u672C\\x");
    EXPECT_EQ(CodePage::wideToLocal(L"\u65E5\u672C\\x"), local);
}

TEST(CodePage, Utf8LocalCodePagePassesTextThrough) {
    ScopedCodePage utf8("UTF-8");
    EXPECT_EQ(CodePage::localToUtf8("\xC3\xA9"), "\xC3\xA9");
    EXPECT_EQ(CodePage::wideToLocal(L"\u65E5"), "\xE6\x97\xA5");
}

TEST(CodePage, InvalidSourceBytesBecomeReplacementCharacter) {
    ScopedCodePage utf8("UTF-8");
    EXPECT_EQ(CodePage::localToUtf8("a\xFF"
                                    "b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(CodePage::utf8ToWide("a\xC3"), L"a\uFFFD");
}

TEST(CodePage, Utf16RoundTrip) {
    const std::wstring text = L"x\u00E9\U0001F600";
    EXPECT_EQ(CodePage::utf16ToWide(CodePage::wideToUtf16(text)), text);
    EXPECT_EQ(CodePage::wideToUtf16(text).size(), 4u);  // the emoji takes a surrogate pair
}

TEST(CodePage, ScopeRestoresPreviousCodePageAndRejectsUnknown) {
    {
        ScopedCodePage utf8("UTF-8");
        EXPECT_EQ(CodePage::local(), "UTF-8");
    }
    EXPECT_EQ(CodePage::local(), "CP1252");
    EXPECT_THROW(CodePage::setLocal("NO-SUCH-CODE-PAGE"), std::invalid_argument);
    EXPECT_EQ(CodePage::local(), "CP1252");
}

// Conversions keep their converters between calls: a change of code page must still be seen by a
// thread that converted before it, and a converter left after a bad sequence must start clean.
TEST(CodePage, LaterConversionsFollowACodePageChangeAndStartClean) {
    EXPECT_EQ(CodePage::localToUtf8("\xE9"), "\xC3\xA9");
    {
        ScopedCodePage sjis("Shift_JIS");
        EXPECT_EQ(CodePage::localToUtf8("\x93\xFA"), "\xE6\x97\xA5");
        EXPECT_EQ(CodePage::localToUtf8("\x93"), "\xEF\xBF\xBD");  // a lead byte without its trail
        EXPECT_EQ(CodePage::localToUtf8("\x96\x7B"), "\xE6\x9C\xAC");
    }
    EXPECT_EQ(CodePage::localToUtf8("\xE9"), "\xC3\xA9");
    EXPECT_EQ(CodePage::wideToLocal(L"\u00E9"), "\xE9");
}

TEST(CodePage, ThreadsConvertAtTheSameTime) {
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&wrong] {
            for (int i = 0; i < 2000; ++i) {
                if (CodePage::wideToLocal(L"caf\u00E9 \u20AC") != "caf\xE9 \x80" ||
                    CodePage::utf8ToWide("\xE6\x97\xA5") != L"\u65E5")
                    ++wrong;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

// Single-byte code pages turn into UTF-8 through a table made per code page: every byte must give
// what a conversion through wide text gives, the bytes a code page leaves undefined included.
TEST(CodePage, EveryByteOfASingleByteCodePageGivesItsCharacter) {
    std::string everyByte;
    for (int byte = 0x20; byte < 0x100; ++byte)
        everyByte += static_cast<char>(byte);
    for (const char* name : {"Windows-1252", "ISO-8859-7", "CP1251"}) {
        ScopedCodePage codePage(name);
        EXPECT_EQ(CodePage::localToUtf8(everyByte), CodePage::wideToUtf8(CodePage::localToWide(everyByte)))
            << name;
    }
    EXPECT_EQ(CodePage::localToUtf8("\x81"), "\xEF\xBF\xBD");  // undefined in Windows-1252
}
