/*
 * Runs the built Creo runner as a separate process and checks what a user could see: the exit
 * status, the printed text and the files in the output folder. Each test gets a host and folder of
 * its own, builds a shell command line and searches the captured text, which is also streamed into
 * the failure messages. Status 0 stands for a good run, 1 for a failed command and 2 for a run
 * that ended early. The last test calls the option parser directly, without a process.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "RunProgram.h"
#include "RunnerOptions.h"
#include "talvox/TalvoxTestHost.h"
#include "testsupport/Folders.h"

namespace {

namespace fs = std::filesystem;

using runner_test::quote;
using runner_test::RunOutput;

// Runs the runner as a user would, with a stand-in host of the test's own.
class CreoRunner : public ::testing::Test {
  protected:
    // The arguments go through a shell, so paths in them have to be quoted by the caller.
    RunOutput runner(const std::string& arguments) {
        return runner_test::runRunner(host, "creo_runner", arguments);
    }
    // Already quoted for the command line. The runner prints paths without quotes, so expectations
    // build the plain path instead.
    std::string example(const std::string& name) const {
        return quote(testsupport::examplesFolder() + "/" + name);
    }

    // Has to stay above out, whose initialiser calls host.folder(): members are initialised in the
    // order they are declared.
    talvox::TalvoxTestHost host;
    std::string out = host.folder() + "/out";
};

TEST_F(CreoRunner, ExportsAnExampleThroughTheLoadedPlugin) {
    RunOutput run = runner("--fixture " + example("two_part.json") + " --command export --out " + quote(out) +
                           " --name two_part --summary");
    // Stops the test here on failure, as the checks below would only repeat that the run went
    // wrong.
    ASSERT_EQ(run.status, 0) << run.text;
    const std::string& text = run.text;
    // Ties the match to the end of a line but not to its start, so "parts: 2" cannot pass on
    // "parts: 20".
    auto has = [&](const std::string& line) { return text.find(line + "\n") != std::string::npos; };
    EXPECT_TRUE(has("opened " + testsupport::examplesFolder() + "/two_part.json (root TWO_PART_ASM)"))
        << text;
    EXPECT_TRUE(has("== what the user saw")) << text;
    EXPECT_TRUE(has("command Dorvantrelle2G Export")) << text;
    EXPECT_TRUE(has("message: Choose the folder to export into.")) << text;
    EXPECT_TRUE(has("folder dialog \"Select Folder\": " + out)) << text;
    // The root's name is offered in brackets as the default; the typed name below replaces it and
    // gets its .xml from the plug-in.
    EXPECT_TRUE(has("message: Name of the XML file (without .xml) [TWO_PART_ASM]:")) << text;
    EXPECT_TRUE(has("typed: two_part")) << text;
    EXPECT_TRUE(has("message: Export finished: " + out + "/two_part.xml")) << text;
    EXPECT_TRUE(has("export: result 0")) << text;
    EXPECT_TRUE(has("== files written in " + out)) << text;
    // The leading line break ties the name to the start of a line in the file list. The match
    // stops at the bracket, so what follows the name is free to change.
    EXPECT_NE(text.find("\ntwo_part.xml ("), std::string::npos) << text;
    EXPECT_TRUE(has("instances: 2")) << text;
    EXPECT_TRUE(has("parts: 2")) << text;
    EXPECT_TRUE(has("frames: 0")) << text;  // no frame prefix given
    EXPECT_TRUE(has("geometry files: 2")) << text;
    EXPECT_TRUE(fs::exists(out + "/two_part.xml"));
    // The plug-in wrote its start arguments, the module's path first.
    EXPECT_NE(text.find("   argv[0]: "), std::string::npos) << text;
}

TEST_F(CreoRunner, AFramePrefixExportsTheCoordinateSystemsNamedWithIt) {
    // No --command is given, so this also covers the default, a single export.
    RunOutput run = runner("--fixture " + example("two_part.json") + " --out " + quote(out) +
                           " --name two_part --frames QORBEL_ --summary");
    ASSERT_EQ(run.status, 0) << run.text;
    // One on the assembly and one on each part.
    EXPECT_NE(run.text.find("\nframes: 3\n"), std::string::npos) << run.text;
}

TEST_F(CreoRunner, HelpAndDemoShowWhatTheHostReceived) {
    RunOutput run = runner("--fixture " + example("two_part.json") + " --command help --command demo");
    ASSERT_EQ(run.status, 0) << run.text;
    // Everything from this heading to the end of the text is compared exactly. That works only
    // while the section is printed last, so --summary, which prints its own section after it, must
    // stay off here.
    std::size_t received = run.text.find("== commands the host received\n");
    ASSERT_NE(received, std::string::npos) << run.text;
    EXPECT_EQ(run.text.substr(received),
              "== commands the host received\ndoc qorbel\na=2\ndemo talvox 'Kestrane Multibody Link'\n");
}

// Exit 2 in every build, the sanitizer build included: ending after the session is filled (here the
// plug-in cannot be installed) leaves Open CASCADE's process-wide tables behind, which are no leak.
TEST_F(CreoRunner, AnEarlyEndAfterTheSessionIsFilledExitsWithTwo) {
    // The path lies in the test's own folder, where nothing creates such a file, so installing is
    // bound to fail.
    RunOutput run = runner("--fixture " + example("two_part.json") + " --out " + quote(out) + " --plugin " +
                           quote(host.folder() + "/no-plugin-here"));
    EXPECT_EQ(run.status, 2) << run.text;
    EXPECT_NE(run.text.find("creo_runner: cannot install the plug-in: nothing to install at"),
              std::string::npos)
        << run.text;
    // The captured text includes standard error, where a leak report would appear.
    EXPECT_EQ(run.text.find("LeakSanitizer"), std::string::npos) << run.text;
}

TEST_F(CreoRunner, AnUnreachableHostIsShownAsTheUserSeesIt) {
    // Done before the runner starts. The runner still gets the same registry path, which the
    // expected note quotes.
    host.unregisterServer();
    RunOutput run = runner("--fixture " + example("two_part.json") + " --out " + quote(out) + " --summary");
    // 1 and not 2: the session started and the export command itself failed.
    EXPECT_EQ(run.status, 1) << run.text;
    EXPECT_NE(run.text.find("note: no stand-in host server is registered in " + host.registryPath() +
                            " (run talvox_register register)"),
              std::string::npos)
        << run.text;
    // Empty sections say so.
    EXPECT_NE(run.text.find("== files written in " + out +
                            "\n(none)\n== commands the host received\n(none)\n"
                            "== summary\nno XML file written\n"),
              std::string::npos)
        << run.text;
    // The same sentence is expected twice, once in the error dialog and once on the message line.
    EXPECT_NE(run.text.find("dialog (error) \"Kestrane Link\"\n"
                            "  | Talvox could not be started or did not accept the command.\n"
                            "message: Talvox could not be started or did not accept the command.\n"),
              std::string::npos)
        << run.text;
    // No --name was given, so the root's name is the one a written file would have had.
    EXPECT_FALSE(fs::exists(out + "/TWO_PART_ASM.xml"));
}

TEST_F(CreoRunner, SettingsFromAScriptReachTheNextExport) {
    fs::create_directories(out);
    // Kept beside the output folder and not inside it, so it cannot show up among the written
    // files.
    std::string script = host.folder() + "/answers.txt";
    FILE* file = std::fopen(script.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("# geometry as STL\nselect CADOptGroup STL\npress OK\n", file);
    // Closing flushes the script to disk; the runner is another process and would otherwise find
    // it empty.
    std::fclose(file);
    // The order of the commands matters: settings takes the scripted answers, and the export after
    // it in the same process has to use them.
    RunOutput run = runner("--fixture " + example("two_part.json") + " --script " + quote(script) +
                           " --command settings --command export --out " + quote(out));
    ASSERT_EQ(run.status, 0) << run.text;
    EXPECT_NE(run.text.find("  select CADOptGroup = STL\n  press OK\n"), std::string::npos) << run.text;
    // The extension alone is enough to show that the choice reached the export.
    EXPECT_NE(run.text.find(".stl ("), std::string::npos) << run.text;
}

TEST_F(CreoRunner, TheSummaryNamesTheErrorReport) {
    RunOutput run =
        runner("--fixture " +
               quote(testsupport::sourceFolder() + "/creo_plugin/shell/tests/fixtures/untranslatable.json") +
               " --out " + quote(out) + " --name glued --summary");
    // An export that leaves an error report still counts as a success; only the summary points to
    // the report.
    ASSERT_EQ(run.status, 0) << run.text;
    EXPECT_NE(run.text.find("\nglued_error.txt ("), std::string::npos) << run.text;
    EXPECT_NE(run.text.find("\nerror report: " + out + "/glued_error.txt\n"), std::string::npos) << run.text;
}

TEST_F(CreoRunner, TheSummaryIgnoresAReportAnEarlierRunLeft) {
    fs::create_directories(out);
    // The stale file has the very name this run would use: --name two_part leads to
    // two_part_error.txt.
    FILE* stale = std::fopen((out + "/two_part_error.txt").c_str(), "w");
    ASSERT_NE(stale, nullptr);
    std::fputs("Constrained Instances: Unknown\n", stale);
    std::fclose(stale);
    RunOutput run = runner("--fixture " + example("two_part.json") + " --out " + quote(out) +
                           " --name two_part --summary");
    ASSERT_EQ(run.status, 0) << run.text;
    // The old report has to be missing from both places, the summary here and the list of written
    // files below.
    EXPECT_NE(run.text.find("\nerror report: none\n"), std::string::npos) << run.text;
    EXPECT_EQ(run.text.find("\ntwo_part_error.txt ("), std::string::npos) << run.text;
}

TEST_F(CreoRunner, TheTranslatorWritesItsXmlAndStlFilesBesideTheExportersXml) {
    RunOutput run = runner("--fixture " + example("two_part.json") + " --out " + quote(out) +
                           " --name two_part --stl --translator --summary");
    ASSERT_EQ(run.status, 0) << run.text;
    const std::string& text = run.text;
    auto has = [&](const std::string& line) { return text.find(line + "\n") != std::string::npos; };
    EXPECT_TRUE(has("export: result 0")) << text;
    EXPECT_TRUE(has("translator: result 0, " + out + "/two_part_translator.xml")) << text;
    EXPECT_TRUE(has("translator: 2 instances, 2 constraints")) << text;
    EXPECT_NE(text.find("\ntwo_part_translator.xml ("), std::string::npos) << text;
    // This name and the next differ only in case, so both files can exist only on a case-sensitive
    // file system.
    EXPECT_NE(text.find("\nBASE_PLATE_prt.stl ("), std::string::npos) << text;
    EXPECT_NE(text.find("\nbase_plate_prt.stl ("), std::string::npos) << text;
    // Only the exporter's file is summed up as an export.
    EXPECT_TRUE(has("xml: " + out + "/two_part.xml")) << text;
    EXPECT_EQ(text.find("xml: " + out + "/two_part_translator.xml"), std::string::npos) << text;
}

// Each refusal is a std::runtime_error. The lone --out fails because no value follows it, and the
// unknown command is refused while parsing, before anything runs.
TEST(RunnerOptions, RefusesWhatItCannotRun) {
    EXPECT_THROW(parseRunnerOptions({"--command", "export"}), std::runtime_error);  // no fixture
    EXPECT_THROW(parseRunnerOptions({"--fixture", "a.json", "--command", "print"}), std::runtime_error);
    EXPECT_THROW(parseRunnerOptions({"--fixture", "a.json", "--out"}), std::runtime_error);
    EXPECT_THROW(parseRunnerOptions({"--fixture", "a.json", "--translator"}),
                 std::runtime_error);  // no --out
    // The fixture is the only option that must be given; the command list then falls back to one
    // export.
    RunnerOptions options = parseRunnerOptions({"--fixture", "a.json"});
    EXPECT_EQ(options.commands, std::vector<std::string>{"export"});
}

}  // namespace
