/*
 * Tests the GUID text functions and random creation. One sample value is written out, read back
 * and compared, and malformed texts must be refused without touching the output.
 */
#include <gtest/gtest.h>

#include "com/Guid.h"

namespace {

constexpr GUID kSample = {0x0123ABCD, 0x4567, 0x89EF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};

TEST(Guid, TextFormRoundTrips) {
    wchar_t buffer[39];
    ASSERT_EQ(StringFromGUID2(kSample, buffer, 39), 39);
    EXPECT_EQ(std::wstring(buffer), L"{0123ABCD-4567-89EF-0123-456789ABCDEF}");
    CLSID back{};
    ASSERT_EQ(CLSIDFromString(buffer, &back), NOERROR);
    EXPECT_TRUE(IsEqualGUID(back, kSample));
    EXPECT_EQ(com::guidToString(kSample), "{0123ABCD-4567-89EF-0123-456789ABCDEF}");
}

TEST(Guid, ShortBufferGivesZero) {
    // One character short of the 39 needed; the x shows that nothing is written on failure.
    wchar_t buffer[38] = {L'x'};
    EXPECT_EQ(StringFromGUID2(kSample, buffer, 38), 0);
    EXPECT_EQ(buffer[0], L'x');
}

TEST(Guid, ReadsLowerCaseAndRejectsMalformedTexts) {
    GUID g{};
    EXPECT_TRUE(com::guidFromString("{0123abcd-4567-89ef-0123-456789abcdef}", g));
    EXPECT_EQ(g, kSample);
    // In order: empty, without braces, one digit short, a non-hex digit, a wrong separator, and a
    // trailing character. The G comes last in its text, so the fields before it have already
    // parsed; that case shows that no partial result gets out.
    const char* bad[] = {"",
                         "0123ABCD-4567-89EF-0123-456789ABCDEF",
                         "{0123ABCD-4567-89EF-0123-456789ABCDE}",
                         "{0123ABCD-4567-89EF-0123-456789ABCDEG}",
                         "{0123ABCD+4567-89EF-0123-456789ABCDEF}",
                         "{0123ABCD-4567-89EF-0123-456789ABCDEF}x"};
    for (const char* text : bad) {
        GUID untouched = kSample;
        EXPECT_FALSE(com::guidFromString(text, untouched)) << text;
        EXPECT_EQ(untouched, kSample) << text;
    }
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromString(L"Talvox.AutoServer", &clsid), CO_E_CLASSSTRING);
    // The same kind of bad text gives different codes: CO_E_CLASSSTRING from CLSIDFromString and
    // E_INVALIDARG here.
    EXPECT_EQ(IIDFromString(L"{nope}", &clsid), E_INVALIDARG);
}

TEST(Guid, CreatedGuidsDifferAndCarryTheRandomVersion) {
    GUID a{}, b{};
    ASSERT_EQ(CoCreateGuid(&a), S_OK);
    ASSERT_EQ(CoCreateGuid(&b), S_OK);
    EXPECT_NE(a, b);
    EXPECT_EQ(a.Data3 >> 12, 4);
    // Looks at the two variant bits alone, since the other six are random.
    EXPECT_EQ(a.Data4[0] & 0xC0, 0x80);
}

}  // namespace
