// Failures of Inventor calls during the walk: which elements are closed on the way out, what is
// skipped, and a sweep that fails every call of an export in turn.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "com/Bstr.h"
#include "com/SafeArray.h"
#include "inventor/DispatchObject.h"
#include "support/ExportRun.h"
#include "support/RichRobot.h"
#include "support/TempFolder.h"

namespace {

const std::string kRootEnd = "</KestraneMultibodyImportXML>\n";

// The length is compared first because the subtraction is unsigned: for a text shorter than the
// tail it would wrap to a huge position and compare would throw.
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

struct FailureCase {
    const char* member;  // "Class.Member" of the stand-in
    const char* failure;
    // Looked for anywhere in the file, so it may stop short of the end; the closing of the root is
    // checked separately with kRootEnd.
    std::string tail;  // a part of the file's end
};

TEST(ExportFailures, EachFailedCallClosesTheElementsItLeaves) {
    const FailureCase cases[] = {
        {"UnitsOfMeasure.MassUnits", "  get_MassUnits failed.", "<KestraneMultibodyImportXML"},
        {"AssemblyComponentDefinition.Occurrences", "  get_Occurrences failed.",
         "<AssemblyFile name=\"Robot.iam\" type=\"Inventor Assembly\"/>\n</RootAssembly>\n" + kRootEnd},
        {"ComponentOccurrence.Transformation", "  get_Transformation",
         "grounded=\"true\" uid=\"Base:1\" "
         "entityUid=\"Base.ipt_{Base}\">\n</InstanceTree>\n</RootAssembly>\n" +
             kRootEnd},
        {"ComponentOccurrence.SubOccurrences", "  get_SubOccurrences", "</Transform>\n</InstanceTree>\n"},
        {"MassProperties.Mass", "", ""},
    };
    for (const FailureCase& c : cases) {
        // A new scene for each row, so that the fault of one row is not still set in the next.
        RichRobot scene;
        scene.session.faults().fail(c.member);
        TempFolder out;
        const ExportRun run = runExport(scene.session, out.file("robot.xml"));
        EXPECT_EQ(run.failure, c.failure) << c.member;
        // An empty failure text stands for a fault the export survives, as with an unreadable
        // mass, and then there is no tail to look for.
        if (*c.failure != '\0') {
            EXPECT_NE(run.xml.find(c.tail), std::string::npos) << c.member << "\n" << run.xml;
        }
        // Once there is a failure text, the root's end tag has to be the last thing in the file.
        EXPECT_TRUE(run.failure.empty() || endsWith(run.xml, kRootEnd)) << c.member;
    }
}

// One member of one object of the rich robot fails on every call.
ExportRun runWithFailing(const char* member, const char* object, TempFolder& out) {
    // Naming the object confines the fault to it, and the same member still answers for the
    // others. The scene is gone when this returns, so a caller can judge just the returned run and
    // the folder it passed in.
    RichRobot scene;
    scene.session.faults().fail(member, inventor::FailureKind::Hresult, object);
    return runExport(scene.session, out.file("robot.xml"));
}

TEST(ExportFailures, UnreadableOccurrencesAreSkippedAndTheExportGoesOn) {
    TempFolder out;
    // Without its definition the occurrence cannot be tied to a part, so both its instance and its
    // part file are expected to be absent while the remaining file still parses.
    const ExportRun run = runWithFailing("ComponentOccurrence.Definition", "Cover:1", out);
    ASSERT_TRUE(run.succeeded()) << run.failure;
    EXPECT_EQ(run.xml.find("name=\"Cover:1\""), std::string::npos);
    EXPECT_EQ(run.xml.find("Cover.ipt"), std::string::npos);
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(run.xml.c_str()));
}

TEST(ExportFailures, AFailedVisibilityReadWritesHidden) {
    TempFolder out;
    // Visibility falls back to false when it cannot be read; the grounded attribute after it is
    // still written with its real value.
    const ExportRun run = runWithFailing("ComponentOccurrence.Visible", "Base:1", out);
    ASSERT_TRUE(run.succeeded()) << run.failure;
    EXPECT_NE(run.xml.find("<Instance name=\"Base:1\" visible=\"false\" grounded=\"true\""),
              std::string::npos);
}

TEST(ExportFailures, AnXmlFileThatCannotBeOpenedIsAFailure) {
    RichRobot scene;
    TempFolder out;
    // The new folder holds no directory called robot.xml, so a file inside it cannot be created.
    const ExportRun run = runExport(scene.session, out.file("robot.xml/inside.xml"));
    EXPECT_FALSE(run.succeeded());
}

// Every call an export makes fails once, in turn: no crash, no leak, and never a success over a
// file that is not a complete description.
TEST(ExportFailures, SweepOverEveryCallOfAnExport) {
    std::size_t calls = 0;
    {
        RichRobot scene;
        TempFolder out;
        const ExportRun clean = runExport(scene.session, out.file("robot.xml"));
        ASSERT_TRUE(clean.succeeded());
        // A run without faults tells how many calls there are to fail. It sits in its own block so
        // that its objects are gone before the live counts below are taken.
        calls = scene.session.data().monitor->callsAnswered();
    }
    // Guards the sweep itself: with a count of zero the loops would run no export and the test
    // would pass without checking anything.
    ASSERT_GT(calls, 100u);
    // The leak checks compare with these starting counts and not with zero, so objects that were
    // alive before the sweep do not matter.
    const std::size_t objectsBefore = inventor::DispatchObject::liveCount();
    const std::size_t textsBefore = com::liveBstrCount();
    const std::size_t arraysBefore = com::liveSafeArrayCount();
    for (const inventor::FailureKind kind :
         {inventor::FailureKind::Hresult, inventor::FailureKind::NullObject}) {
        // Calls are numbered from 1 and the last one is included. With two kinds of failure this
        // makes twice as many exports as there are calls.
        for (std::size_t k = 1; k <= calls; ++k) {
            {
                RichRobot scene;
                scene.session.faults().failCall(k, kind);
                TempFolder out;
                const ExportRun run = runExport(scene.session, out.file("robot.xml"));
                // A reported success needs a file that parses and is closed. A failure with text
                // needs the closed root if something was written. Other endings leave the file
                // unchecked, but the document and leak checks below still apply.
                if (run.succeeded()) {
                    pugi::xml_document document;
                    EXPECT_TRUE(document.load_string(run.xml.c_str())) << "call " << k;
                    EXPECT_TRUE(endsWith(run.xml, kRootEnd)) << "call " << k;
                } else if (!run.failure.empty() && !run.xml.empty()) {
                    EXPECT_TRUE(endsWith(run.xml, kRootEnd)) << "call " << k << ": " << run.failure;
                }
                // Temporary documents are closed again.
                const auto& records = scene.session.log().records();
                // Call k is record k - 1, as the log counts from 0. The bound is tested first
                // because a run may log fewer calls than k.
                const std::string failed =
                    k <= records.size() ? records[k - 1].className + "." + records[k - 1].member : "?";
                // (unless Inventor refused to close one)
                for (const auto& document : scene.session.data().documents)
                    EXPECT_TRUE(!document->created || failed == "PartDocument.Close")
                        << "call " << k << " (" << failed << ")";
            }
            // Checked outside the block, once scene, folder and run are destroyed; inside it the
            // scene's own live objects would be counted as leaks.
            EXPECT_EQ(inventor::DispatchObject::liveCount(), objectsBefore) << "call " << k;
            EXPECT_EQ(com::liveBstrCount(), textsBefore) << "call " << k;
            EXPECT_EQ(com::liveSafeArrayCount(), arraysBefore) << "call " << k;
        }
    }
}

}  // namespace
