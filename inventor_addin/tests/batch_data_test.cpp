// The batch data file as the reader takes it: tokens, quotes, limits, numbers in any locale, and
// the paths made from it.
#include <gtest/gtest.h>

#include <clocale>
#include <fstream>

#include "BatchExporter.h"
#include "platform/ScopedEnvironment.h"
#include "testsupport/TempFolder.h"

namespace {

struct LineCase {
    const char* name;
    std::string line;
    BatchEntry expected;
};

// Writes the data to a file and gives back copies of the entries, since the exporter that holds
// them ends with this function. Parsing needs no Inventor, hence the null application.
std::vector<BatchEntry> read(const std::string& data) {
    // A folder of its own: the cases run side by side in separate processes.
    testsupport::TempFolder folder;
    const std::string path = folder.file("batch_data_test.txt");
    // The temporary stream is closed at the end of this statement, so the whole text is on disk
    // before the reader opens it.
    std::ofstream(path) << data;
    BatchExporter exporter(nullptr);
    EXPECT_TRUE(exporter.ReadBatchDataFile(path));
    std::vector<BatchEntry> entries;
    for (const auto& entry : exporter.Entries())
        entries.push_back(*entry);
    return entries;
}

void expectEntry(const BatchEntry& got, const BatchEntry& expected, const char* name) {
    // The comparisons are exact, tolerances included; the case name in the message tells which
    // table row failed.
    EXPECT_EQ(got.modelFile, expected.modelFile) << name;
    EXPECT_EQ(got.xmlFile, expected.xmlFile) << name;
    EXPECT_EQ(got.linearTolerance, expected.linearTolerance) << name;
    EXPECT_EQ(got.angularTolerance, expected.angularTolerance) << name;
    EXPECT_EQ(got.relativeTolerance, expected.relativeTolerance) << name;
}

TEST(BatchDataFile, ReadsEachLineIntoOneEntry) {
    platform::ScopedEnvironment environment;
    // Absent tolerances expect the defaults 1e-5, 1e-5 and 1e-12, and "abc" leaves all three at
    // them although 2 and 3 follow. In the cut number, 1 and 30 zeros fill 31 characters and give
    // 1e30, so the 5 left over becomes the second tolerance and 7 the third. For the line limit, 6
    // + 505 = 511 characters are kept, while 606 are refused and still yield an entry, with empty
    // names.
    const LineCase cases[] = {
        {"all five",
         "C:\\m\\a.iam C:\\o\\a.xml 1e-5 2e-5 1e-12",
         {"C:\\m\\a.iam", "C:\\o\\a.xml", 1e-5, 2e-5, 1e-12}},
        {"quoted",
         "\"C:\\my models\\a b.iam\"  \"C:\\o\\a b.xml\" 1 2 3",
         {"C:\\my models\\a b.iam", "C:\\o\\a b.xml", 1, 2, 3}},
        {"quote drops what came before", "xx\"a.iam\" b.xml", {"a.iam", "b.xml", 1e-5, 1e-5, 1e-12}},
        {"unclosed quote", "\"a b.iam", {"a b.iam", "", 1e-5, 1e-5, 1e-12}},
        {"tab inside a token", "\ta\tb.iam x.xml 1 2 3", {"a\tb.iam", "x.xml", 1, 2, 3}},
        {"not a number", "a.iam a.xml abc 2 3", {"a.iam", "a.xml", 1e-5, 1e-5, 1e-12}},
        {"number with a tail", "a.iam a.xml 1.5mm +2 3e", {"a.iam", "a.xml", 1.5, 2, 3}},
        {"model only", "a.iam", {"a.iam", "", 1e-5, 1e-5, 1e-12}},
        {"rest ignored", "a.iam a.xml 1 2 3 4 five", {"a.iam", "a.xml", 1, 2, 3}},
        {"number cut at 31", "a.iam a.xml 1" + std::string(30, '0') + "5 7", {"a.iam", "a.xml", 1e30, 5, 7}},
        {"over-long line refused whole", "a.iam " + std::string(600, 'x'), {"", "", 1e-5, 1e-5, 1e-12}},
        {"longest line kept",
         "a.iam " + std::string(505, 'x'),
         {"a.iam", std::string(505, 'x'), 1e-5, 1e-5, 1e-12}},
    };
    for (const LineCase& c : cases) {
        // Comment and blank lines surround the tested line, and a commented copy follows it; a
        // count of one shows that none of them makes an entry.
        const std::vector<BatchEntry> entries = read("# comment\n\n" + c.line + "\n\n#" + c.line + "\n");
        ASSERT_EQ(entries.size(), 1u) << c.name;
        expectEntry(entries[0], c.expected, c.name);
    }
}

TEST(BatchDataFile, NumbersDoNotFollowTheLocale) {
    platform::ScopedEnvironment environment;
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // The text is copied because a later setlocale call may overwrite the buffer behind the
    // pointer.
    const std::string saved = previous != nullptr ? previous : "C";
    if (std::setlocale(LC_ALL, "de_DE.utf8") == nullptr)
        GTEST_SKIP() << "no German locale";
    // In this locale the comma is the decimal sign, yet 1.5e-3 must be read whole, and "2,5" must
    // stop at the comma and give 2.
    const std::vector<BatchEntry> entries = read("a.iam a.xml 1.5e-3 2,5 0.25\n");
    // Restored before the assertions, as a failed ASSERT leaves the test at once and would keep
    // the German locale set.
    std::setlocale(LC_ALL, saved.c_str());
    ASSERT_EQ(entries.size(), 1u);
    expectEntry(entries[0], {"a.iam", "a.xml", 1.5e-3, 2, 0.25}, "comma locale");
}

TEST(BatchDataFile, TheEnvironmentShapesTheTokens) {
    // With both variables set, the relative model path is put under the root folder, and the line
    // has no XML name: the token after the model is already the linear tolerance, and xmlFile
    // stays empty.
    platform::ScopedEnvironment environment{{"CAD_TALVOXROOT", "C:\\root"}, {"TEMP_FILE_LOC", "D:\\tmp"}};
    const std::vector<BatchEntry> entries = read("models\\gear.iam 1e-3 2e-3 3e-3\n");
    ASSERT_EQ(entries.size(), 1u);
    expectEntry(entries[0], {"C:\\root\\models\\gear.iam", "", 1e-3, 2e-3, 3e-3}, "root and temp folder");
}

TEST(BatchDataFile, AFileThatCannotBeReadGivesNoEntries) {
    platform::ScopedEnvironment environment;
    BatchExporter exporter(nullptr);
    EXPECT_FALSE(exporter.ReadBatchDataFile("/no/such/batch.txt"));
    EXPECT_TRUE(exporter.Entries().empty());
}

TEST(BatchDataFile, TokenReadersReportTheirFailures) {
    // The readers move the position forward through a reference, so it goes back to 0 before each
    // new text. Their result is a status text: blanks alone give "END", while an empty pair of
    // quotes counts as a token that was not found.
    std::size_t position = 0;
    std::string text;
    double number = 0;
    EXPECT_STREQ(BatchExporter::ReadString("   ", position, text), "END");
    position = 0;
    EXPECT_STREQ(BatchExporter::ReadString("\"\" x", position, text), "String not found");
    position = 0;
    EXPECT_STREQ(BatchExporter::ReadDouble("\"\"", position, number), "Double not found");
    position = 0;
    // An exponent without digits before it is no number, unlike "3e" in the table above, which
    // reads as 3.
    EXPECT_STREQ(BatchExporter::ReadDouble("e5", position, number), "Invalid number format");
}

TEST(BatchDataFile, PathsOfTheLogAndOfTheXml) {
    {
        platform::ScopedEnvironment environment;
        BatchExporter beside(nullptr);
        // Only the last extension is dropped before "_error.txt" is added, so "run.v2" survives.
        EXPECT_EQ(beside.ErrorLogPath("C:\\jobs\\run.v2.txt"), "C:\\jobs\\run.v2_error.txt");
        EXPECT_EQ(beside.ErrorLogPath("run"), "run_error.txt");
    }
    platform::ScopedEnvironment environment{{"TEMP_FILE_LOC", "D:\\tmp"}};
    BatchExporter inTemp(nullptr);
    // The temp folder replaces the folder of the data file, and the base name stays.
    EXPECT_EQ(inTemp.ErrorLogPath("C:\\jobs\\run.txt"), "D:\\tmp\\run_error.txt");

    // Only a lower-case ".iam" at the very end is replaced. In a folder name, in capitals or
    // before another extension it stays, and ".xml" is appended to the whole path.
    EXPECT_EQ(BatchExporter::XmlPathOfModel("C:\\m\\gear.iam"), "C:\\m\\gear.xml");
    EXPECT_EQ(BatchExporter::XmlPathOfModel("C:\\m.iam\\gear"), "C:\\m.iam\\gear.xml");
    EXPECT_EQ(BatchExporter::XmlPathOfModel("C:\\m\\gear.IAM"), "C:\\m\\gear.IAM.xml");
    EXPECT_EQ(BatchExporter::XmlPathOfModel("C:\\m\\a.iam.ipt"), "C:\\m\\a.iam.ipt.xml");
}

}  // namespace
