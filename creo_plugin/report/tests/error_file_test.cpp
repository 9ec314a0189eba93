#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ErrorFile.h"

namespace fs = std::filesystem;

namespace {

class ErrorFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder =
            fs::temp_directory_path() /
            ("mb_report_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    static std::string readBack(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void writeFile(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    fs::path folder;
};

TEST_F(ErrorFileTest, ReplacesAnOlderFileWithTheTextUnchanged) {
    const fs::path path = folder / "robot_error.txt";
    writeFile(path, "an older and much longer report\n\n\n");
    const std::string text = "Constrained Instances: '1'\nConstraint Name: A\nError Details: x\n";
    EXPECT_TRUE(WriteErrorFile(path.string(), text));
    EXPECT_EQ(readBack(path), text);
}

TEST_F(ErrorFileTest, AnEmptyReportWritesNothingAndKeepsAnOlderFile) {
    const fs::path absent = folder / "none_error.txt";
    EXPECT_TRUE(WriteErrorFile(absent.string(), ""));
    EXPECT_FALSE(fs::exists(absent));

    const fs::path older = folder / "old_error.txt";
    writeFile(older, "kept");
    EXPECT_TRUE(WriteErrorFile(older.string(), ""));
    EXPECT_EQ(readBack(older), "kept");
}

TEST_F(ErrorFileTest, AFileThatCannotBeOpenedIsReported) {
    EXPECT_FALSE(WriteErrorFile((folder / "missing" / "robot_error.txt").string(), "text\n"));
    // A folder in the file's place cannot be opened for writing either, even by root.
    EXPECT_FALSE(WriteErrorFile(folder.string(), "text\n"));
}

}  // namespace
