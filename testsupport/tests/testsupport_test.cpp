/*
 * Checks the test helpers against the real file system and the process's real locale. Scopes
 * inside the tests end a helper's life early, so that what its destructor did can be checked
 * afterwards.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "testsupport/CommaLocale.h"
#include "testsupport/Files.h"
#include "testsupport/Folders.h"
#include "testsupport/TempFolder.h"

namespace fs = std::filesystem;

TEST(TempFolder, IsFreshAndGoesAwayWithWhatATestLockedInside) {
    std::string path;
    {
        testsupport::TempFolder first;
        testsupport::TempFolder second;
        path = first.path();
        EXPECT_NE(first.path(), second.path());
        EXPECT_TRUE(fs::is_directory(path));
        EXPECT_TRUE(fs::is_empty(path));
        EXPECT_EQ(fs::path(first.file("a.txt")).parent_path(), fs::path(path));

        fs::create_directories(first.file("locked/inner"));
        std::ofstream(first.file("locked/inner/x.txt")) << "x";
        // Without rights inner cannot be listed, and without write permission locked cannot lose
        // its entries, so for an ordinary user a plain remove_all would fail here.
        fs::permissions(first.file("locked/inner"), fs::perms::none);
        fs::permissions(first.file("locked"), fs::perms::owner_read | fs::perms::owner_exec);
    }
    EXPECT_FALSE(fs::exists(path));
}

TEST(ReadFile, GivesTheBytesAsOnDisk) {
    testsupport::TempFolder folder;
    // The length is given because the text holds a zero byte; without it the string would end
    // after "a\r\n", 3 bytes instead of 6.
    const std::string bytes("a\r\n\0b\xff", 6);
    std::ofstream(folder.file("bytes.bin"), std::ios::binary) << bytes;
    EXPECT_EQ(testsupport::readFile(folder.file("bytes.bin")), bytes);
    EXPECT_EQ(testsupport::readFile(folder.file("missing.bin")), "");
}

TEST(Folders, NeedNoEnvironment) {
    EXPECT_TRUE(fs::exists(fs::path(testsupport::sourceFolder()) / "CMakeLists.txt"));
    EXPECT_TRUE(fs::exists(fs::path(testsupport::examplesFolder()) / "robot_arm.json"));
    EXPECT_TRUE(fs::exists(fs::path(testsupport::binFolder()) / "testsupport_tests"));
}

TEST(CommaLocale, WritesADecimalCommaWhileActiveAndRestoresTheLocale) {
    // Kept as a string of its own, since the buffer behind setlocale's result may change with the
    // next call.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    {
        testsupport::CommaLocale locale;
        if (!locale.active())
            GTEST_SKIP()
                << "no locale with a decimal comma here (scripts/install-deps generates de_DE.UTF-8)";
        char text[16];
        // printf-style output takes its decimal sign from the C locale, which makes the switch
        // visible.
        std::snprintf(text, sizeof text, "%.1f", 0.5);
        EXPECT_STREQ(text, "0,5") << locale.name();
    }
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
}
