/*
 * Checks checkOutcome's verdicts on hand-made runs, with no export involved. The fixture writes
 * real files into a temporary folder, because a success is judged by the XML and geometry files on
 * disk, while a failure is judged from the run's fields alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sweep/OutcomeCheck.h"
#include "sweep/RunFolder.h"

namespace fs = std::filesystem;

namespace {

class OutcomeCheck : public ::testing::Test {
  protected:
    // The unnamed stream closes at the end of its statement, so the content is on disk before the
    // path is returned. Writing a name again replaces the old content.
    std::string write(const std::string& name, const std::string& content) {
        std::ofstream(folder_ / name, std::ios::binary) << content;
        return (folder_ / name).string();
    }
    sweep::RoadRun success(const std::string& xml) {
        sweep::RoadRun run;
        run.reportedSuccess = true;
        run.xmlPath = write("out.xml", xml);
        return run;
    }

    // Must stay declared before folder_, which is initialised from its path.
    sweep::RunFolder temporary_{"outcome_check"};
    fs::path folder_ = temporary_.path();
};

const char* const kNamingOneFile =
    "<?xml version=\"1.0\"?><KestraneMultibodyImportXML><Parts><Part name=\"P\"><GeometryFile "
    "name=\"p_prt.step\" type=\"STEP\"/></Part></Parts></KestraneMultibodyImportXML>";

}  // namespace

TEST_F(OutcomeCheck, SuccessWithACompleteXmlAndItsFilesIsHonest) {
    write("p_prt.step", "data");
    EXPECT_EQ(sweep::checkOutcome(success(kNamingOneFile)), "");
}

TEST_F(OutcomeCheck, SuccessIsDishonestWithoutItsFilesOrAWholeXml) {
    // No geometry file has been written yet, so the XML names one that is missing.
    EXPECT_NE(sweep::checkOutcome(success(kNamingOneFile)).find("\"p_prt.step\", which does not exist"),
              std::string::npos);
    write("p_prt.step", "");
    EXPECT_NE(sweep::checkOutcome(success(kNamingOneFile)).find("which is empty"), std::string::npos);
    write("p_prt.step", "data");
    // Cutting at the last "</" drops only the closing tag of the root element.
    const std::string cut(kNamingOneFile, std::string(kNamingOneFile).rfind("</"));
    EXPECT_NE(sweep::checkOutcome(success(cut)).find("is not complete XML"), std::string::npos);
    // The files are in order again here, so the contradiction is the one fault left.
    sweep::RoadRun both = success(kNamingOneFile);
    both.reportedFailure = true;
    EXPECT_EQ(sweep::checkOutcome(both), "reported success and failure");
}

TEST_F(OutcomeCheck, AFailureMustBeReportedAndLeakNothing) {
    sweep::RoadRun run;
    EXPECT_EQ(sweep::checkOutcome(run), "reported neither success nor failure");
    run.reportedFailure = true;
    EXPECT_EQ(sweep::checkOutcome(run), "");
    run.leakedObjects = 2;
    EXPECT_EQ(sweep::checkOutcome(run), "2 stand-in objects left alive");
}
