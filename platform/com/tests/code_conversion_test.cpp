/*
 * Tests conversion between multi-byte and wide text. ScopedCodePage fixes the local code page
 * where the result depends on it, so the tests do not rely on the machine's settings.
 */
#include <gtest/gtest.h>

#include "com/CodeConversion.h"
#include "platform/ScopedCodePage.h"

namespace {

TEST(CodeConversion, AnsiCodePageIsTheLocalCodePage) {
    platform::ScopedCodePage cp("Windows-1252");
    const char text[] = "caf\xe9";
    wchar_t out[8];
    // With no output buffer the call only reports the size needed: four characters and the NUL.
    EXPECT_EQ(MultiByteToWideChar(CP_THREAD_ACP, 0, text, -1, nullptr, 0), 5);
    ASSERT_EQ(MultiByteToWideChar(CP_THREAD_ACP, 0, text, -1, out, 8), 5);
    EXPECT_EQ(std::wstring(out), L"caf\u00e9");
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, text, 3, out, 8), 3);  // no NUL without -1
    EXPECT_EQ(std::wstring(out, 3), L"caf");
}

TEST(CodeConversion, Utf8AndBackToLocalWithQuestionMarks) {
    platform::ScopedCodePage cp("Windows-1252");
    wchar_t wide[8];
    // Five UTF-8 bytes form two characters, and the NUL makes three.
    ASSERT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xe2\x82\xac\xce\xa9", -1, wide, 8), 3);
    EXPECT_EQ(std::wstring(wide), L"\u20ac\u03a9");
    char narrow[8];
    ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, wide, -1, narrow, 8, nullptr, nullptr), 3);
    // Windows-1252 has the euro sign at 0x80 but no omega, which becomes a question mark.
    EXPECT_EQ(std::string(narrow), "\x80?");
}

TEST(CodeConversion, FailuresGiveZero) {
    wchar_t small[2];
    // Needs four characters including the NUL, but only two fit.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, small, 2), 0);
    EXPECT_EQ(MultiByteToWideChar(1200, 0, "abc", -1, small, 2), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, nullptr, -1, small, 2), 0);
}

}  // namespace
