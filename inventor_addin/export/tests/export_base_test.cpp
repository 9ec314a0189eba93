// The access layer over a stand-in Inventor: attaching, paths, units, the application flag.
#include <gtest/gtest.h>

#include <filesystem>

#include "ExportBase.h"
#include "inventor/InventorCodes.h"
#include "inventor/Session.h"
#include "support/TempFolder.h"
#include "win32/FileSystem.h"

namespace {

// ExportBase is abstract; this one only attaches.
class AttachOnly : public ExportBase {
  public:
    using ExportBase::ExportBase;
    // Passes straight on to AttachActiveDocument, so whatever attaching throws reaches the test
    // unchanged, and no walk follows it.
    void Export() override { AttachActiveDocument(); }
};

class ExportBaseTest : public ::testing::Test {
  protected:
    // Drive C leads into the temporary folder, so C:\out in a test is the folder made here as
    // drive.file("out"). The folders have to exist beforehand because a missing one makes the
    // exporter throw, and Gear is made active so that attaching finds an assembly.
    void SetUp() override {
        win32::FileSystem::mapDrive('C', drive.path());
        std::filesystem::create_directories(drive.file("models"));
        std::filesystem::create_directories(drive.file("out"));
        gear = session.addAssembly("Gear");
        session.activate(gear);
    }
    void TearDown() override {
        // The drive mapping and the unwritable marks are static state that outlives the fixture.
        // Without both calls a later test would find C: leading to an old folder, or C:\out still
        // refusing writes.
        win32::FileSystem::unmapDrives();
        win32::FileSystem::clearUnwritable();
    }

    TempFolder drive;
    inventor::Session session;
    std::shared_ptr<inventor::DocumentData> gear;
};

TEST_F(ExportBaseTest, XmlPathFromTheDisplayNameCutsOnlyTheFirstLowerCaseIam) {
    // The name ends where the first lower-case ".iam" begins, and what follows goes with it:
    // a.iam.iam becomes a.xml. Gear.IAM has no such match, so it stays whole and becomes
    // Gear.IAM.xml.
    const std::pair<const wchar_t*, const char*> cases[] = {
        {L"Gear.iam", "C:\\models\\Gear.xml"},
        {L"Gear.IAM", "C:\\models\\Gear.IAM.xml"},
        {L"a.iam.iam", "C:\\models\\a.xml"},
        {L"NoExtension", "C:\\models\\NoExtension.xml"},
    };
    for (const auto& [display, xml] : cases) {
        gear->displayName = display;
        AttachOnly exporter(session.applicationObject().get());
        exporter.Export();
        EXPECT_EQ(exporter.GetXmlFilePath(), xml) << xml;
        // The fallback folder is drive plus folder: one separator before the file.
        EXPECT_EQ(exporter.OutputFolder(), "C:\\models\\");
    }
}

TEST_F(ExportBaseTest, ChosenPathSetsFolderAndPath) {
    // With the folder in front and the ending behind, this makes a path of 7 + 200 + 4 = 211
    // characters.
    const std::string longName(200, 'n');
    // The folder is the text up to and including the last separator of either kind, spelled as it
    // was given, so C:\out/mixed.xml yields C:\out/. A bare file name has no separator and yields
    // an empty folder.
    const std::pair<std::wstring, std::string> cases[] = {
        {L"C:\\out\\model.xml", "C:\\out\\"},
        {L"C:/out/model.xml", "C:/out/"},
        {L"C:\\out/mixed.xml", "C:\\out/"},
        {L"C:\\out\\" + std::wstring(longName.begin(), longName.end()) + L".xml", "C:\\out\\"},
        {L"model.xml", ""},
    };
    for (const auto& [path, folder] : cases) {
        AttachOnly exporter(session.applicationObject().get());
        exporter.SetXmlFilePath(path);
        EXPECT_EQ(exporter.OutputFolder(), folder) << folder;
        // Copying wide characters one by one into a narrow string is exact here because the paths
        // are plain ASCII.
        EXPECT_EQ(exporter.GetXmlFilePath(), std::string(path.begin(), path.end()));
    }
    // An empty path changes nothing.
    AttachOnly exporter(session.applicationObject().get());
    exporter.SetXmlFilePath(L"");
    EXPECT_EQ(exporter.OutputFolder(), "");
}

TEST_F(ExportBaseTest, MissingOrUnwritableFolderThrowsItsMessage) {
    AttachOnly exporter(session.applicationObject().get());
    try {
        // The folder is checked as soon as the path is set, before an export begins, and the
        // message itself is the thrown object.
        exporter.SetXmlFilePath(L"C:\\absent\\model.xml");
        FAIL() << "no message";
    } catch (const mfc::CString& message) {
        EXPECT_EQ(message.str(),
                  L"Directory C:\\absent\\ does not exist.\n Specify an existing directory that has "
                  L"write permission.");
    }
    // The folder exists this time, so the call gets past the first check and meets the second one.
    win32::FileSystem::makeUnwritable("C:\\out");
    try {
        exporter.SetOutputFolder(L"C:\\out\\");
        FAIL() << "no message";
    } catch (const mfc::CString& message) {
        // A search from position 0 that may not move further is a test for a prefix, so the rest
        // of the message is left open.
        EXPECT_EQ(message.str().rfind(L"There is no write access to the directory C:\\out\\.\n", 0), 0u);
    }
    // Neither refused call has left its folder behind in the exporter.
    EXPECT_EQ(exporter.OutputFolder(), "");
}

TEST_F(ExportBaseTest, NoAssemblyActiveThrows1017AndAFailedReadNamesTheCall) {
    session.activate(session.addPart("Bolt"));
    AttachOnly onPart(session.applicationObject().get());
    try {
        onPart.Export();
        FAIL() << "no message";
    } catch (const mfc::CString& message) {
        EXPECT_EQ(message.str(), L"Current model must be an assembly to run this command.");
    }
    // With no active document at all the same type is thrown; the text is not compared here.
    session.activate(nullptr);
    AttachOnly onNothing(session.applicationObject().get());
    EXPECT_THROW(onNothing.Export(), mfc::CString);

    session.activate(gear);
    // Gear is active again, so the fault is the sole reason to fail. A failed call throws a
    // std::string that names it, where a message for the user is an mfc::CString, and callers can
    // tell the two apart by type.
    session.faults().fail("Application.ActiveDocument");
    AttachOnly failing(session.applicationObject().get());
    try {
        failing.Export();
        FAIL() << "no failure";
    } catch (const std::string& text) {
        EXPECT_EQ(text, "  get_ActiveDocument failed.");
    }
}

TEST_F(ExportBaseTest, AttachReadsTheVersionAndKeepsAChosenFolder) {
    session.application().majorVersion = 27;
    AttachOnly exporter(session.applicationObject().get());
    exporter.SetXmlFilePath(L"C:\\out\\chosen.xml");
    exporter.Export();
    EXPECT_EQ(exporter.InventorVersion(), 27);
    EXPECT_EQ(exporter.OutputFolder(), "C:\\out\\");
    EXPECT_EQ(exporter.GetXmlFilePath(), "C:\\out\\chosen.xml");
}

TEST_F(ExportBaseTest, DocumentUnitsFoldMicronYardAndMile) {
    using namespace inventor::code;
    // Each pair is the code given and the code kept. Micron is kept as millimeter, yard and mile
    // as centimeter, and the other five stay as they are.
    const std::pair<long, long> cases[] = {{Centimeter, Centimeter},
                                           {Millimeter, Millimeter},
                                           {Meter, Meter},
                                           {Micron, Millimeter},
                                           {Inch, Inch},
                                           {Foot, Foot},
                                           {Yard, Centimeter},
                                           {Mile, Centimeter}};
    for (const auto& [given, stored] : cases) {
        AttachOnly exporter(session.applicationObject().get());
        exporter.SetDocumentUnits(Gram, given);
        EXPECT_EQ(exporter.LengthUnitCode(), stored) << given;
        EXPECT_EQ(exporter.MassUnitCode(), Gram);
    }
}

TEST_F(ExportBaseTest, ScreenUpdatingIsOffWhileTheExporterLives) {
    session.application().screenUpdating = true;
    {
        // The constructor switches updating off and the destructor restores it, so the inner block
        // sets the exporter's lifetime and the check after it sees the restored flag.
        AttachOnly exporter(session.applicationObject().get());
        EXPECT_FALSE(session.application().screenUpdating);
    }
    EXPECT_TRUE(session.application().screenUpdating);
    // Off before: left off, and not switched on afterwards.
    session.application().screenUpdating = false;
    { AttachOnly exporter(session.applicationObject().get()); }
    // The exporter puts back the value it found; one that simply switched the flag on at its end
    // would fail here.
    EXPECT_FALSE(session.application().screenUpdating);
}

}  // namespace
