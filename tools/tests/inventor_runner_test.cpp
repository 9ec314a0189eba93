/*
 * Runs the built Inventor runner as a separate process on the two-part example and checks its
 * status, its printed text and the files it leaves. The tests cover the add-in's buttons, a batch
 * data file and the ways a run can fail.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "RunProgram.h"
#include "talvox/TalvoxTestHost.h"
#include "testsupport/Folders.h"

namespace {

using runner_test::quote;
using runner_test::RunOutput;

// Runs the Inventor runner as a user would, with a stand-in host of the test's own.
class InventorRunner : public ::testing::Test {
  protected:
    // The fixture is always passed first, so tests give only what differs.
    RunOutput runner(const std::string& arguments) {
        return runner_test::runRunner(
            host, "inventor_runner",
            "--fixture " + quote(testsupport::examplesFolder() + "/two_part.json") + " " + arguments);
    }
    // A plain substring search; expectations that need a whole line carry their own line break.
    static bool has(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }

    talvox::TalvoxTestHost host;
    std::string out = host.folder() + "/out";
};

TEST_F(InventorRunner, PressesEachButtonAndPrintsWhatTheUserSaw) {
    // Settings comes before export, so the choice made in the dialog applies to the file written
    // next.
    const RunOutput run = runner("--out " + quote(out) +
                                 " --command about --command help --command demo --command settings"
                                 " --settings 'check 211' --command export --summary");
    ASSERT_EQ(run.status, 0) << run.text;
    EXPECT_TRUE(
        has(run.text, "MessageBox [About Kestrane(TM) Multibody(TM) Link] Kestrane Multibody Link Version"))
        << run.text;
    EXPECT_TRUE(has(run.text, "ModalDialog [Kestrane Multibody Link Export Settings]")) << run.text;
    EXPECT_TRUE(has(run.text, "FileDialog [] TWO_PART_ASM.xml")) << run.text;
    EXPECT_TRUE(has(run.text, "export: 0x00000000\n")) << run.text;
    // STL, as the settings dialog chose.
    EXPECT_TRUE(has(run.text, "PIN_ipt_6eac4a3.STL (")) << run.text;
    EXPECT_TRUE(has(run.text, "== summary\nxml: " + out + "/TWO_PART_ASM.xml\ninstances: 2\nparts: 2\n"))
        << run.text;
}

TEST_F(InventorRunner, RunsABatchDataFileAndQuits) {
    std::filesystem::create_directories(out);
    // One job whose model is the open example and one whose model does not exist. The stream is a
    // temporary, so the file is closed before the runner reads it.
    std::ofstream(host.folder() + "/jobs.txt")
        << "C:\\models\\TWO_PART_ASM.iam " << out << "/two.xml 1e-5 1e-5 1e-12\n"
        << "C:\\models\\NONE.iam\n";
    const RunOutput run = runner("--batch " + quote(host.folder() + "/jobs.txt") + " --out " + quote(out));
    ASSERT_EQ(run.status, 0) << run.text;
    // A missing model does not fail the batch, and quit is asked once for the two jobs.
    EXPECT_TRUE(has(run.text, "batch: 0x00000000, quit asked 1 time(s)\n")) << run.text;
    EXPECT_TRUE(has(run.text, "two.xml (")) << run.text;
    std::ifstream log(host.folder() + "/jobs_error.txt");
    std::string line;
    // The missing model is on the first line, so the good job logged nothing before it.
    std::getline(log, line);
    EXPECT_EQ(line, "Model file C:\\models\\NONE.iam not found.");
}

TEST_F(InventorRunner, AFailedExportEndsWithStatusOne) {
    // Told to the host before the run, through the control file that the runner process is pointed
    // to.
    host.control("absent");
    const RunOutput run = runner("--out " + quote(out) + " --command export");
    EXPECT_EQ(run.status, 1) << run.text;
    EXPECT_TRUE(has(run.text, "Could not start TALVOX")) << run.text;
    // An unknown command gives 1 like a failed one, while an unknown option gives 2.
    EXPECT_EQ(runner("--command nothing").status, 1);
    EXPECT_EQ(runner("--no-such-option").status, 2);
}

}  // namespace
