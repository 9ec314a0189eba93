#include <gtest/gtest.h>

#include "platform/Path.h"

TEST(Path, JoinAddsSeparatorOnlyWhenMissing) {
    struct Case {
        const char* folder;
        const char* name;
        const char* joined;
    } cases[] = {
        {"/tmp/out", "a.xml", "/tmp/out/a.xml"},
        {"/tmp/out/", "a.xml", "/tmp/out/a.xml"},
        {"C:\\out\\", "a.xml", "C:\\out\\a.xml"},
        {"", "a.xml", "a.xml"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::joinPath(c.folder, c.name), c.joined) << c.folder;
}

TEST(Path, SplitPrefersLastBackslashThenSlash) {
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
    } cases[] = {
        {"/opt/plugin/creo_plugin.so", "/opt/plugin", "creo_plugin.so"},
        {"C:\\a/b\\c.dll", "C:\\a/b", "c.dll"},
        {"a\\b/c", "a", "b/c"},
        {"plain.dll", "", "plain.dll"},
        {"/root", "", "root"},
    };
    for (const auto& c : cases) {
        auto parts = platform::splitPath(c.path);
        EXPECT_EQ(parts.folder, c.folder) << c.path;
        EXPECT_EQ(parts.name, c.name) << c.path;
    }
}

TEST(Path, ChangeDirectoryReportsFailure) {
    std::string before = platform::currentDirectory();
    EXPECT_FALSE(platform::changeDirectory("/no/such/folder/here"));
    EXPECT_EQ(platform::currentDirectory(), before);
}
