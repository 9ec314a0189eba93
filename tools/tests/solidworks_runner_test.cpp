/*
 * Runs solidworks_runner with different argument lists and judges it by its exit status, its
 * printed text and the files it leaves. Each test gets a fixture object of its own, and with it a
 * host and an output path below that host's folder; the helper passes the host on to runRunner.
 * Checks made through has search the whole text for a piece, so they do not fix the order of
 * lines, while the summary is compared as one block up to the end of the output.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "RunProgram.h"
#include "talvox/TalvoxTestHost.h"
#include "testsupport/Folders.h"

namespace {

using runner_test::quote;
using runner_test::RunOutput;

// Runs the runner as a user would, with a registry and stand-in host of the test's own.
class SolidWorksRunner : public ::testing::Test {
  protected:
    RunOutput runner(const std::string& arguments) {
        return runner_test::runRunner(host, "solidworks_runner", arguments);
    }
    std::string example(const std::string& name) const {
        return quote(testsupport::examplesFolder() + "/" + name);
    }
    bool has(const RunOutput& run, const std::string& piece) const {
        return run.text.find(piece) != std::string::npos;
    }

    talvox::TalvoxTestHost host;
    // Built from host, so it must stay declared after it: members are initialised in the order of
    // declaration.
    std::string out = host.folder() + "/out";
};

TEST_F(SolidWorksRunner, ExportsAnExampleThroughTheAddinSolidWorksLoads) {
    const RunOutput run = runner("--fixture " + example("two_part.json") + " --out " + quote(out));
    // An assertion, because after a failed run the checks below would only add noise.
    ASSERT_EQ(run.status, 0) << run.text;
    EXPECT_TRUE(has(run, "SolidWorks loaded 1 add-in(s), connected: yes")) << run.text;
    EXPECT_TRUE(has(run, "AddMenu(2, \"Kestrane Multibody Link\", 6)")) << run.text;
    EXPECT_TRUE(has(run, "command export: 0x0\n")) << run.text;
    EXPECT_TRUE(has(run, "FileDialog []")) << run.text;
    EXPECT_TRUE(has(run, "MessageBox [Kestrane Multibody Link Export Complete]")) << run.text;
    EXPECT_TRUE(has(run, "disconnected: yes")) << run.text;
    EXPECT_TRUE(std::ifstream(out + "/TWO_PART_ASM.xml").good() || has(run, ".xml (")) << run.text;
}

TEST_F(SolidWorksRunner, RunsTheOtherMenuItemsAndTheSaveAsType) {
    const RunOutput run =
        runner("--fixture " + example("two_part.json") + " --out " + quote(out) +
               " --save-as-type --name saved.XML --command saveas --command settings --command about"
               " --command help");
    ASSERT_EQ(run.status, 0) << run.text;
    EXPECT_TRUE(has(run, "AddFileSaveAsItem2(")) << run.text;
    EXPECT_TRUE(has(run, "settings page: OK closed it")) << run.text;
    EXPECT_TRUE(has(run, "MessageBox [About Kestrane(TM) Multibody(TM) Link]")) << run.text;
    // The name was given as saved.XML, so on a case-sensitive file system this also fixes the
    // lower-case extension of the written file.
    EXPECT_TRUE(std::ifstream(out + "/saved.xml").good()) << run.text;
}

// The summary counts what the export wrote, as the other roads' runners do; the output folder holds
// only the export's files.
TEST_F(SolidWorksRunner, SummarizesTheWrittenDescription) {
    const RunOutput run = runner("--fixture " + example("two_part.json") + " --out " + quote(out) +
                                 " --frames QORBEL_ --summary");
    ASSERT_EQ(run.status, 0) << run.text;
    // Everything from the heading to the end is compared, so an extra line after the summary fails
    // too. Without the heading, find gives npos and substr throws std::out_of_range, which also
    // fails the test.
    const std::string summary = run.text.substr(run.text.find("== summary\n"));
    EXPECT_EQ(summary, "== summary\nxml: " + out +
                           "/TWO_PART_ASM.xml\ninstances: 2\nparts: 2\nframes: 3\n"
                           "geometry files: 2\nerror report: none\n");
    // Heading and first entry are matched as one piece, so no other file may be listed ahead of
    // this one.
    EXPECT_TRUE(has(run, "== files written in " + out + "\nBASE_PLATE_Default_sldprt.STEP (")) << run.text;
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(out))
        files += entry.is_regular_file() ? 1 : 0;
    // Two geometry files and one XML file; only regular files add to the count.
    EXPECT_EQ(files, 3u);

    // A second run into the folder lists and counts only what it wrote again.
    const RunOutput again =
        runner("--fixture " + example("robot_arm.json") + " --out " + quote(out) + " --summary");
    ASSERT_EQ(again.status, 0) << again.text;
    EXPECT_TRUE(has(again, "xml: " + out + "/ROBOT_ARM.xml\ninstances: 21\n")) << again.text;
    EXPECT_TRUE(has(again, "error report: " + out + "/ROBOT_ARM_error.txt\n")) << again.text;
    EXPECT_FALSE(has(again, "TWO_PART_ASM.xml")) << again.text;
}

TEST_F(SolidWorksRunner, ABadArgumentIsAUsageError) {
    // The other tests run this fixture with status 0, which leaves the command as the cause of
    // status 2.
    const RunOutput run = runner("--fixture " + example("two_part.json") + " --command fly");
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(has(run, "unknown command fly")) << run.text;
}

}  // namespace
