// The exporter's own texts: the file-name hash, unit names, the error report's path and messages.
#include <gtest/gtest.h>

#include "ExportAssemblyXML.h"

namespace {

TEST(HashText, GivesTheRuntimeHashInLowerCaseHex) {
    // Each step multiplies by 31 and adds the next byte: 97, then 97 * 31 + 98 = 3105, then 3105 *
    // 31 + 99 = 96354, which is 17862 in hex.
    EXPECT_EQ(ExportBase::HashText("abc"), "17862");
    EXPECT_EQ(ExportBase::HashText(""), "0");
    // Bytes above 127 count as negative values: 0xE9 is -23.
    EXPECT_EQ(ExportBase::HashText("\xE9"), "ffffffe9");
    // The negative byte is added to the running value: 97 * 31 - 23 = 2984, or ba8.
    EXPECT_EQ(ExportBase::HashText("a\xE9"), "ba8");
    // The hash wraps at 32 bits.
    EXPECT_EQ(ExportBase::HashText("Bracket_internal_name_0001"), "ae21474a");
}

TEST(UnitNames, EveryCodeAndNothingElse) {
    // The known codes run from 11283 to 11287, and the tests take the neighbour on either side as
    // well. 11268 is a length unit, which must not pass as a mass.
    const std::pair<long, const char*> masses[] = {{11283, "kilogram"}, {11284, "gram"},   {11285, "slug"},
                                                   {11286, "lbmass"},   {11287, "ounce"},  {11282, "Unknown"},
                                                   {11288, "Unknown"},  {11268, "Unknown"}};
    for (const auto& [code, name] : masses)
        EXPECT_EQ(ExportAssemblyXML::MassUnitName(code), name) << code;
    // The known codes run from 11268 to 11275, again tested with one code beyond each end.
    const std::pair<long, const char*> lengths[] = {
        {11268, "centimeter"}, {11269, "millimeter"}, {11270, "meter"}, {11271, "micron"},
        {11272, "inch"},       {11273, "foot"},       {11274, "yard"},  {11275, "mile"},
        {11267, "Unknown"},    {11276, "Unknown"}};
    for (const auto& [code, name] : lengths)
        EXPECT_EQ(ExportAssemblyXML::LengthUnitName(code), name) << code;
}

TEST(ErrorReportPath, ReplacesOnlyAFinalXmlExtension) {
    // Only one lower-case ".xml" at the very end is taken off. A folder named "out.xml" stays
    // whole, "a.xml.xml" loses just its last extension, and ".XML" is kept with the suffix put
    // after it.
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\out\\robot.xml", "C:\\out\\robot_error.txt"},
        {"C:\\out\\robot", "C:\\out\\robot_error.txt"},
        {"C:\\out.xml\\robot.xml", "C:\\out.xml\\robot_error.txt"},
        {"C:\\out.xml\\robot", "C:\\out.xml\\robot_error.txt"},
        {"/tmp/a.xml.xml", "/tmp/a.xml_error.txt"},
        {"/tmp/a.XML", "/tmp/a.XML_error.txt"},
    };
    for (const auto& [xml, report] : cases)
        EXPECT_EQ(ExportAssemblyXML::ErrorReportPath(xml), report) << xml;
}

TEST(Messages, TheAddInsTextWithBothMarkersReplaced) {
    const mfc::CString text = ExportBase::Message(1033, L"C:\\o\\a.xml", L"C:\\o\\a_error.txt");
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(text.str().rfind(
                  L"Errors occurred while translating one or more assembly constraints / joints.\n", 0),
              0u);
    EXPECT_NE(text.str().find(L"saved as: C:\\o\\a.xml.\n"), std::wstring::npos);
    EXPECT_NE(text.str().find(L"written to the file: C:\\o\\a_error.txt."), std::wstring::npos);
    // Neither path contains a percent sign, so one found here would be a marker left unreplaced.
    EXPECT_EQ(text.Find(L"%"), -1);
}

}  // namespace

namespace {

TEST(UidOrder, LettersWithoutRegardToCaseThenLowerCaseFirst) {
    const UidLess less;
    // Case counts only when the letters are otherwise equal: "A_1" comes before "a_2" because of
    // the digit, but "gear" before "Gear" because of the case. A text that is the start of another
    // comes first.
    const std::pair<const wchar_t*, const wchar_t*> ordered[] = {
        {L"apple", L"Banana"}, {L"Bolt", L"bolts"}, {L"gear", L"Gear"}, {L"A_1", L"a_2"}, {L"", L"a"}};
    for (const auto& [first, second] : ordered) {
        EXPECT_TRUE(less(first, second)) << std::wstring(first).size();
        EXPECT_FALSE(less(second, first));
    }
    // An ordering has to call equal texts not less, or sorting with it is undefined.
    EXPECT_FALSE(less(L"Same", L"Same"));
}

}  // namespace
