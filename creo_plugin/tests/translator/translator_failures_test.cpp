/*
 * Makes each Creo call and each toolkit operation of a translation fail in turn and checks two
 * things after each run: the status, and that nothing stays allocated and the working directory is
 * back. A clean run comes first and gives the number of times each call is made; the sweeps then
 * repeat the translation once per call, with just that call failing. The fixture owns one session
 * and one root for all the runs of a test, so faults have to be cleared between them. Further
 * tests cover a geometry folder that cannot be entered, a writer error, a missing root and a
 * missing host.
 */
#include <filesystem>
#include <set>

#include "BuildVariant.h"
#include "TranslatorSupport.h"
#include "creo/FixtureSession.h"
#include "fixture/FixtureLoader.h"
#include "vyr_toolkit/CadFaults.h"
#include "testsupport/Folders.h"

using namespace translator_test;
using vyr_toolkit::CadFaults;

namespace {

// The build decides which of the two name calls the translator makes; the status checks depend on
// the one in use.
const char* const kNameCall = build::olderCalls ? "ProMdlNameGet" : "ProMdlMdlnameGet";

// Every Creo call of the walk. The working directory's restore is left out of the sweep: only the
// change into the geometry folder fails.
const char* const kCreoCalls[] = {
    "ProMdlMdlnameGet",
    "ProMdlNameGet",
    "ProMdlTypeGet",
    "ProMdlPrincipalunitsystemGet",
    "ProUnitsystemTypeGet",
    "ProUnitsystemUnitGet",
    "ProUnitConversionGet",
    "ProSolidMassPropertyGet",
    "ProMdlToModelitem",
    "ProSurfaceSideAppearancepropsGet",
    "ProAsmcomppathInit",
    "ProSolidFeatVisit",
    "ProFeatureTypeGet",
    "ProAsmcompMdlGet",
    "ProAsmcompIsUnderconstrained",
    "ProAsmcomppathTrfGet",
    "ProAsmcompIsFrozen",
    "ProAsmcompConstraintsGet",
    "ProArraySizeGet",
    "ProAsmcompconstraintAttributesGet",
    "ProAsmcompconstraintTypeGet",
    "ProAsmcompconstraintAsmreferenceGet",
    "ProAsmcompconstraintCompreferenceGet",
    "ProSelectionAsmcomppathGet",
    "ProSelectionModelitemGet",
    "ProGeomitemdataGet",
    "ProSurfacedataGet",
    "ProPlanedataGet",
    "ProCurvedataTypeGet",
    "ProLinedataGet",
    "ProDirectoryCurrentGet",
    "ProIntfSliceFileWithOptionsMdlnameExport",
    "ProSolidCsysVisit",
    "ProCsysToGeomitem",
    "ProModelitemNameGet",
    "ProCsysDataGet",
    "ProCsysIdGet",
};

// Each name here must be reached at least once by a clean run of the example, which the sweep
// asserts before it uses the count.
const char* const kToolkitOperations[] = {
    "CadModel",
    "CadModelRef",
    "AssemComp",
    "AssemComp::addCadModelRef",
    "Constrain",
    "CadCS",
    "Cad2MB",
    "CadModel::addCadModelRef",
    "CadModel::addConstrain",
    "CadModel::addCS",
    "CadModel::setGeomFileName",
    "CadModelRef::getCadModel",
    "Cad2MB::setTolerances",
    "Cad2MB::writeToXML",
    "CadUnit::set",
};

// A sub-assembly in other units, unit walks, constraints, frames and STL files of both kinds.
class TranslatorFailures : public TranslatorTest {
  protected:
    // The root is a reference into the session and is built from it, so session has to stay
    // declared before root: members are initialised in the order of their declaration.
    TranslatorFailures()
        : root(creo::fillSession(
              session, fixture::loadFixture(testsupport::examplesFolder() + "/mixed_units.json"))) {}

    int run() {
        ExportSettings settings;
        // Frames are switched on so that the coordinate system calls in the lists are made at all.
        settings.exportFrames = true;
        proe2mb::XMLTranslator translator(settings);
        translator.SetClock(creo_test::fixedTime);
        std::string xml;
        return translator.Translate(root.handle(), "9.0", "", folder.path(), &xml);
    }

    // After one run: nothing of the toolkit or of Creo still held, and the directory back.
    void expectNothingLeft() {
        // Compares with the values the base fixture recorded beforehand, so objects that already
        // existed are not taken for a leak.
        EXPECT_EQ(liveCadObjects(), objectsBefore);
        EXPECT_EQ(session.liveAllocations(), 0u);
        EXPECT_EQ(std::filesystem::current_path().string(), directoryBefore);
    }

    creo::Session session;
    creo::Model& root;
};

}  // namespace

TEST_F(TranslatorFailures, EachCreoCallFailingInTurnGivesThePartsStatusAndLeavesNothingBehind) {
    ASSERT_EQ(run(), 0);
    // The counts are copied out before any fault is set, because the later runs go on calling the
    // same session. A call the clean run did not make has count 0 and is passed over.
    std::map<std::string, std::size_t> counts;
    for (const char* call : kCreoCalls)
        counts[call] = session.callCount(call);
    std::size_t swept = 0;
    for (const auto& [call, count] : counts) {
        for (std::size_t k = 0; k < count; ++k) {
            SCOPED_TRACE(call + " call " + std::to_string(k + 1) + " of " + std::to_string(count));
            // Drops the fault of the previous round, which would otherwise act together with the
            // new one and blur which call caused the result.
            session.failures().clear();
            // Lets k calls succeed and fails the next one, once: k = 0 hits the first call, and k
            // = 4 of 5 the last.
            session.failures().failAfter(call, static_cast<int>(k), 1);
            // Only the root's own reads and the model name of the converter end the translation.
            const bool rootRead = k == 0 && (call == kNameCall || call == "ProSolidMassPropertyGet" ||
                                             call == "ProAsmcomppathInit");
            const bool lastName = call == kNameCall && k + 1 == count;
            EXPECT_EQ(run(), rootRead || lastName ? 1 : 0);
            expectNothingLeft();
            ++swept;
        }
    }
    // Guards against a sweep that has become hollow: if the example lost its content or the counts
    // were 0, the loops above would pass without testing anything.
    EXPECT_GT(swept, 300u);
}

TEST_F(TranslatorFailures, AGeometryFolderThatCannotBeEnteredGetsNoFileAndAWarningForEach) {
    session.failures().fail("ProDirectoryChange", folder.path());
    // Missing geometry does not end the translation, so the status is still 0 and the user is told
    // by messages alone.
    EXPECT_EQ(run(), 0);
    expectNothingLeft();
    EXPECT_TRUE(session.exportCalls().empty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              0);
    // Each comparison adds 1 when the key matches and 0 when it does not, so other messages do not
    // disturb the count.
    std::size_t warnings = 0;
    for (const auto& entry : session.messages().entries())
        warnings += entry.key == "Dorvantrelle STLFailWarn %0s";
    EXPECT_EQ(warnings, 4u);
}

TEST_F(TranslatorFailures, EachToolkitCallFailingInTurnGivesThePartsStatusAndLeavesNothingBehind) {
    std::map<std::string, int> counts;
    // Clears what was counted before, so that the numbers taken below belong to this one run.
    CadFaults::resetCalls();
    ASSERT_EQ(run(), 0);
    for (const char* operation : kToolkitOperations)
        counts[operation] = CadFaults::calls(operation);
    for (const auto& [operation, count] : counts) {
        // A count of 0 would skip the operation silently, so a renamed or unused one stops the
        // test here.
        ASSERT_GT(count, 0) << operation;
        for (int k = 0; k < count; ++k) {
            SCOPED_TRACE(operation + " call " + std::to_string(k + 1) + " of " + std::to_string(count));
            CadFaults::clear();
            // Lets k calls pass and throws in the next. The run must turn the exception into a
            // status, since one that escaped would fail the test.
            CadFaults::throwAfter(operation, k);
            // The root model, the converter and the writing end it; anything else skips its item.
            const bool ends = (operation == "CadModel" && k == 0) || operation == "Cad2MB" ||
                              operation == "Cad2MB::writeToXML";
            EXPECT_EQ(run(), ends ? 1 : 0);
            expectNothingLeft();
        }
    }
}

TEST_F(TranslatorFailures, AWriterStatusIsReturnedWithTheXmlText) {
    CadFaults::failNext("Cad2MB::writeToXML", VYRT_FILE_WRITE_ERROR);
    proe2mb::XMLTranslator translator;
    std::string xml;
    EXPECT_EQ(translator.Translate(root.handle(), "9.0", "", folder.path(), &xml), VYRT_FILE_WRITE_ERROR);
    // The text is still handed over when the writer reports an error, so a caller must judge by
    // the status and not by whether the text is empty.
    EXPECT_NE(xml.find("<CadModelTree"), std::string::npos);
    expectNothingLeft();
}

TEST_F(TranslatorFailures, WithoutAHostOrARootNothingIsAskedOfCreo) {
    proe2mb::XMLTranslator translator;
    // The host is still present here, so this status comes from the null root alone; the next call
    // has a valid root and an absent host and must give the other one.
    EXPECT_EQ(translator.Translate(nullptr, "9.0", "", folder.path()), VYRT_UNKNOWN_ERROR);
    host.control("absent");
    EXPECT_EQ(translator.Translate(root.handle(), "9.0", "", folder.path()), VYRT_TALVOX_CONNECT_ERROR);
    // Neither name nor units were read in either attempt, which shows that both checks come before
    // the first question to Creo.
    EXPECT_EQ(session.callCount(kNameCall), 0u);
    EXPECT_EQ(session.callCount("ProMdlPrincipalunitsystemGet"), 0u);
    expectNothingLeft();
}
