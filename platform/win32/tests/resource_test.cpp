/*
 * Checks a ResourceModule made from a JSON description: its strings, registry scripts, type
 * library and version values, and the LoadStringW that finds the module again by its handle. Two
 * tests share the module of probeResources; the last makes its own from descriptions that cannot
 * be used.
 */
#include <gtest/gtest.h>

#include "win32/ResourceModule.h"

const win32::ResourceModule& probeResources();

namespace {

TEST(ResourceModule, GivesTheBuiltInStringsScriptsAndRecords) {
    const win32::ResourceModule& module = probeResources();
    ASSERT_EQ(module.error(), "");
    EXPECT_EQ(win32::ResourceModule::fromHandle(module.handle()), &module);
    EXPECT_EQ(module.string(1014), std::wstring(L"line one\nline two \u00e9"));
    EXPECT_EQ(module.string(1015), std::nullopt);
    EXPECT_EQ(module.resource("REGISTRY", 102), std::string("HKCR\n{\n\tprobe = s 'Probe'\n}\n"));
    EXPECT_NE(module.resource("TYPELIB", 1)->find("\"version\":\"1.0\""), std::string::npos);
    EXPECT_EQ(module.resource("REGISTRY", 1), std::nullopt);
    EXPECT_EQ(module.versionValue("InternalName"), std::string("probe"));
}

TEST(ResourceModule, LoadsStringsAsWindowsDoes) {
    wchar_t buffer[6];
    // The size 6 counts the terminator, so five characters at most come back: "probe" just fits,
    // and string 1014 below is cut to "line ".
    EXPECT_EQ(win32::LoadStringW(probeResources().handle(), 100, buffer, 6), 5);
    EXPECT_EQ(std::wstring(buffer), L"probe");
    EXPECT_EQ(win32::LoadStringW(probeResources().handle(), 1014, buffer, 6), 5);
    EXPECT_EQ(std::wstring(buffer), L"line ");
    EXPECT_EQ(win32::LoadStringW(probeResources().handle(), 7, buffer, 6), 0);
    int unrelated = 0;
    EXPECT_EQ(win32::LoadStringW(reinterpret_cast<HINSTANCE>(&unrelated), 100, buffer, 6), 0);
}

TEST(ResourceModule, ADescriptionThatCannotBeReadGivesNoResources) {
    const win32::ResourceModule broken(R"({"strings": {"x1": "a"}})", {});
    EXPECT_NE(broken.error(), "");
    // This description is well formed, but no file is given for gone.rgs. Even string 1, readable
    // by itself, must then be withheld.
    const win32::ResourceModule missing(R"({"strings": {"1": "a"}, "registry": {"2": "gone.rgs"}})", {});
    EXPECT_NE(missing.error(), "");
    EXPECT_EQ(missing.string(1), std::nullopt);
}

}  // namespace
