/*
 * Runs the report writer against real files in a temporary folder and checks both its result and
 * what is left on disk. The cases cover replacing a file, skipping an empty report and failing to
 * open the target.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ErrorFile.h"
#include "testsupport/Files.h"
#include "testsupport/TempFolder.h"

namespace fs = std::filesystem;

namespace {

class ErrorFileTest : public ::testing::Test {
  protected:
    static void writeFile(const fs::path& path, const std::string& text) {
        // The unnamed stream is closed at the end of this statement, so the content is on disk
        // before the test goes on.
        std::ofstream(path, std::ios::binary) << text;
    }

    testsupport::TempFolder temp;
    // Initialised from temp, which must therefore stay declared before it.
    fs::path folder = temp.path();
};

TEST_F(ErrorFileTest, ReplacesAnOlderFileWithTheTextUnchanged) {
    const fs::path path = folder / "robot_error.txt";
    // Longer than the new text, so a write without truncation would leave a tail behind.
    writeFile(path, "an older and much longer report\n\n\n");
    const std::string text = "Constrained Instances: '1'\nConstraint Name: A\nError Details: x\n";
    EXPECT_TRUE(WriteErrorFile(path.string(), text));
    EXPECT_EQ(testsupport::readFile(path.string()), text);
}

TEST_F(ErrorFileTest, AnEmptyReportWritesNothingAndKeepsAnOlderFile) {
    const fs::path absent = folder / "none_error.txt";
    EXPECT_TRUE(WriteErrorFile(absent.string(), ""));
    EXPECT_FALSE(fs::exists(absent));

    const fs::path older = folder / "old_error.txt";
    writeFile(older, "kept");
    EXPECT_TRUE(WriteErrorFile(older.string(), ""));
    EXPECT_EQ(testsupport::readFile(older.string()), "kept");
}

TEST_F(ErrorFileTest, AFileThatCannotBeOpenedIsReported) {
    EXPECT_FALSE(WriteErrorFile((folder / "missing" / "robot_error.txt").string(), "text\n"));
    // A folder in the file's place cannot be opened for writing either, even by root.
    EXPECT_FALSE(WriteErrorFile(folder.string(), "text\n"));
}

}  // namespace
