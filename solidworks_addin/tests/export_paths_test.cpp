/*
 * Checks the three path functions against tables of given and expected text, compared exactly.
 * Each table mixes plain names with edge cases: several dots, a dotted folder, no extension and
 * the empty path. The functions only handle text, so the paths need not exist.
 */
#include <gtest/gtest.h>

#include "ExportPaths.h"

namespace {

struct PathCase {
    const char* given;
    const char* expected;
};

// An empty path is not refused: it has no dot, so the stem stays empty and only the suffix is
// left.
TEST(ErrorFilePath, CutsAtTheLastDotOfTheWholePath) {
    const PathCase cases[] = {
        {"C:\\out\\robot.xml", "C:\\out\\robot_error.txt"},
        {"C:\\out\\robot.v2.xml", "C:\\out\\robot.v2_error.txt"},
        // A dotted folder and a file name without extension: cut inside the folder name.
        {"C:\\out.d\\robot", "C:\\out_error.txt"},
        {"/tmp/no_dot_at_all", "/tmp/no_dot_at_all_error.txt"},
        {"", "_error.txt"},
    };
    // The rows share one check, so the given path is added to the message to tell which one
    // failed; the remaining rows still run.
    for (const PathCase& c : cases)
        EXPECT_EQ(sldwks2mb::ErrorFilePath(c.given), c.expected) << c.given;
}

TEST(SaveAsXmlPath, TakesTheExtensionOnlyAtTheEnd) {
    const PathCase cases[] = {
        {"C:\\out\\robot.xml", "C:\\out\\robot.xml"},
        {"C:\\out\\robot.XML", "C:\\out\\robot.xml"},
        {"C:\\out\\robot.Xml", "C:\\out\\robot.xml"},
        {"C:\\out\\robot", "C:\\out\\robot.xml"},
        // An ".xml" inside the name is part of the name, not the extension.
        {"C:\\out\\robot.xml.bak", "C:\\out\\robot.xml.bak.xml"},
        {"C:\\my.xml.d\\robot", "C:\\my.xml.d\\robot.xml"},
        {"", ".xml"},
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(sldwks2mb::SaveAsXmlPath(c.given), c.expected) << c.given;
}

// Unlike in ErrorFilePath, a dot in a folder name does no cutting, because the folder is dropped
// first. Only the last dot of the name counts, so "arm.v2.sldasm" keeps "arm.v2".
TEST(DefaultExportFileName, IsTheDocumentNameWithTheXmlExtension) {
    const PathCase cases[] = {
        {"C:\\models\\robot.SLDASM", "robot.xml"},
        {"C:\\models.v1\\robot", "robot.xml"},
        {"/models/arm.v2.sldasm", "arm.v2.xml"},
        {"", ".xml"},
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(sldwks2mb::DefaultExportFileName(c.given), c.expected) << c.given;
}

}  // namespace
