/*
 * Checks the parts that stand in for Windows services: splitting paths, converting between wide
 * and code page text, reading the environment, giving the date and time, and mapping drive paths
 * to native ones. Code page, environment, clock and drive maps are state outside the tests, so
 * each test that changes one puts it back, through a scoped object, a closing call or the
 * fixture's TearDown.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "com/Bstr.h"
#include "platform/ScopedCodePage.h"
#include "platform/ScopedEnvironment.h"
#include "win32/AnsiText.h"
#include "win32/Clock.h"
#include "win32/FileSystem.h"
#include "win32/SplitPath.h"

namespace {

struct SplitCase {
    std::string path, drive, folder, name, extension;
};

TEST(SplitPath, GivesDriveFolderNameAndExtension) {
    // The extension starts at the last dot after the last separator: "arm.v2.iam" gives "arm.v2"
    // and ".iam", while the dot in "folder.d\name" belongs to the folder. Both slashes separate
    // and stay as written, and a lone final dot is an extension.
    const SplitCase cases[] = {
        {"C:\\models\\arm.iam", "C:", "\\models\\", "arm", ".iam"},
        {"C:/models/sub\\arm.v2.iam", "C:", "/models/sub\\", "arm.v2", ".iam"},
        {"arm", "", "", "arm", ""},
        {"\\\\server\\share\\x.", "", "\\\\server\\share\\", "x", "."},
        {"D:arm.ipt", "D:", "", "arm", ".ipt"},
        {"folder.d\\name", "", "folder.d\\", "name", ""},
        {"", "", "", "", ""},
    };
    for (const SplitCase& c : cases) {
        const auto pieces = win32::splitPath(c.path);
        EXPECT_EQ(pieces.drive, c.drive) << c.path;
        EXPECT_EQ(pieces.folder, c.folder) << c.path;
        EXPECT_EQ(pieces.name, c.name) << c.path;
        EXPECT_EQ(pieces.extension, c.extension) << c.path;
    }
    const auto wide = win32::splitPath(std::wstring(L"E:\\a\\b.xml"));
    EXPECT_EQ(wide.name, L"b");
    EXPECT_EQ(wide.extension, L".xml");
}

TEST(AnsiText, ConvertsThroughTheLocalCodePage) {
    {
        // Windows-1252 has the byte FC for U+00FC but nothing for U+4E00, which becomes a question
        // mark. The inner block ends this page before the UTF-8 one is set.
        platform::ScopedCodePage page("Windows-1252");
        EXPECT_EQ(win32::AnsiText::fromWide(L"M\u00fcller \u4e00"), "M\xfcller ?");
        EXPECT_EQ(win32::AnsiText::toWide("M\xfcller"), L"M\u00fcller");
    }
    platform::ScopedCodePage page("UTF-8");
    BSTR text = SysAllocString(L"\u4e00");
    EXPECT_EQ(win32::AnsiText::fromBstr(text), "\xe4\xb8\x80");
    SysFreeString(text);
    EXPECT_EQ(win32::AnsiText::fromBstr(nullptr), "");
}

TEST(AnsiText, ReadsTheEnvironmentOfThePlatformLayer) {
    // A variable set to empty text is still set, so it gives an empty string and not nullopt. HOME
    // is not in the scoped list and must read as absent, whatever the real process has.
    platform::ScopedEnvironment environment({{"INVENTOR_DEBUG_FILE", ""}});
    EXPECT_EQ(win32::AnsiText::getenv("INVENTOR_DEBUG_FILE"), std::optional<std::string>(""));
    EXPECT_EQ(win32::AnsiText::getenv("HOME"), std::nullopt);
}

TEST(Clock, GivesTheRuntimeDateAndTimeForms) {
    std::tm fixed{};
    // std::tm counts years from 1900 and months from 0, so 126, 11 and 7 mean 7 December 2026.
    fixed.tm_year = 126;
    fixed.tm_mon = 11;
    fixed.tm_mday = 7;
    fixed.tm_hour = 9;
    fixed.tm_min = 5;
    fixed.tm_sec = 2;
    win32::Clock::fix(fixed);
    EXPECT_EQ(win32::Clock::date(), "12/07/26");
    EXPECT_EQ(win32::Clock::time(), "09:05:02");
    win32::Clock::useSystem();
    // The current date cannot be known here, so its length is checked: mm/dd/yy has eight
    // characters.
    EXPECT_EQ(win32::Clock::date().size(), 8u);
}

class FileSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/win32_fs_XXXXXX";
        // mkdtemp writes the chosen name over the six X characters, so pattern has to be an array
        // of its own and not a pointer to a literal.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        std::filesystem::create_directories(root + "/out/sub");
        std::ofstream(root + "/out/model.iam") << "x";
        win32::FileSystem::mapDrive('c', root);
    }
    void TearDown() override {
        win32::FileSystem::unmapDrives();
        win32::FileSystem::clearUnwritable();
        std::filesystem::remove_all(root);
    }
    std::string root;
};

TEST_F(FileSystemTest, MapsWindowsPathTextsToThisMachine) {
    EXPECT_EQ(win32::FileSystem::nativePath("C:\\out\\model.iam"), root + "/out/model.iam");
    // The drive letter counts in either case, and a path with no slash after the colon also starts
    // at the mapped folder.
    EXPECT_EQ(win32::FileSystem::nativePath("c:out/sub"), root + "/out/sub");
    EXPECT_EQ(win32::FileSystem::nativePath(root + "/out"), root + "/out");
    EXPECT_EQ(win32::FileSystem::nativePath("out\\sub"), "out/sub");
    EXPECT_EQ(win32::FileSystem::nativePath("Q:\\out"), std::nullopt);

    EXPECT_TRUE(win32::FileSystem::exists("C:\\out\\model.iam"));
    EXPECT_FALSE(win32::FileSystem::isFolder("C:\\out\\model.iam"));
    EXPECT_TRUE(win32::FileSystem::isFolder("C:\\out\\sub\\"));
    EXPECT_FALSE(win32::FileSystem::exists("C:\\out\\missing"));
    EXPECT_FALSE(win32::FileSystem::exists("Q:\\out"));
    EXPECT_FALSE(win32::FileSystem::isWritable("Q:\\out"));
}

TEST_F(FileSystemTest, ADriveMayBeMappedThroughTheEnvironment) {
    win32::FileSystem::unmapDrives();
    // With the mapped drives gone, the variable gives the folder of drive D. Its closing slash
    // must not appear twice in the native path.
    platform::ScopedEnvironment environment({{"VYR_DRIVE_D", root + "/out/"}});
    EXPECT_EQ(win32::FileSystem::nativePath("d:\\sub"), root + "/out/sub");
    EXPECT_TRUE(win32::FileSystem::isFolder("D:\\sub"));
}

TEST_F(FileSystemTest, TestsMakeAFolderUnwritableEvenForRoot) {
    EXPECT_TRUE(win32::FileSystem::isWritable("C:\\out"));
    EXPECT_TRUE(win32::FileSystem::isWritable("C:\\out\\model.iam"));
    // File modes do not hold root back, so the folder is marked through FileSystem instead.
    win32::FileSystem::makeUnwritable("C:\\out\\");
    EXPECT_FALSE(win32::FileSystem::isWritable("C:\\out"));
    // The mark holds for the folder however it is spelled, here natively and with "/./". It also
    // covers a file directly inside, but not the subfolder out\sub.
    EXPECT_FALSE(win32::FileSystem::isWritable(root + "/out/./"));
    EXPECT_FALSE(win32::FileSystem::isWritable("C:\\out\\model.iam"));
    EXPECT_TRUE(win32::FileSystem::isWritable("C:\\out\\sub"));
    EXPECT_FALSE(win32::FileSystem::isWritable("C:\\out\\missing"));
    win32::FileSystem::clearUnwritable();
    EXPECT_TRUE(win32::FileSystem::isWritable("C:\\out"));
}

}  // namespace
