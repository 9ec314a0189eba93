/*
 * Checks module state switching, string resources, message boxes, window wrappers and the
 * class-object answers. A second module state named "probe", with its own resources, lets the
 * tests tell it from the host. The recorder and the call ledger are shared by the whole process,
 * so what one test leaves there is visible to the next.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "com/Com.h"
#include "mfc/Mfc.h"
#include "win32/ResourceModule.h"

const win32::ResourceModule& probeResources();
// Gives this test program the state that AfxGetStaticModuleState returns below.
IMPLEMENT_STATIC_MODULE_STATE("probe", probeResources().handle())

namespace {

std::string activeModule() {
    return mfc::AfxGetModuleState()->m_name;
}

TEST(ModuleState, IsSwitchedForOneScopeAndRestoredAfterIt) {
    EXPECT_EQ(activeModule(), "host");
    EXPECT_EQ(mfc::AfxGetResourceHandle(), nullptr);
    {
        // Lasts until the enclosing brace, which is why the inner blocks matter in this test.
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        EXPECT_EQ(activeModule(), "probe");
        EXPECT_EQ(mfc::AfxGetResourceHandle(), probeResources().handle());
        mfc::AFX_MODULE_STATE other("other", nullptr);
        {
            AFX_MANAGE_STATE(&other);
            EXPECT_EQ(activeModule(), "other");
        }
        // The inner scope restores the state it found, probe, and not the host.
        EXPECT_EQ(activeModule(), "probe");
    }
    EXPECT_EQ(activeModule(), "host");
    try {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        // Leaving by an exception must restore the state too, through the destructor run during
        // unwinding.
        throw std::runtime_error("left early");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(activeModule(), "host");
}

TEST(CString, LoadsFromTheActiveModulesStringTable) {
    mfc::CString text;
    EXPECT_FALSE(text.LoadString(1035));  // the host has no such string
    // From here to the end of the test, strings come from the probe resources.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    ASSERT_TRUE(text.LoadString(1035));
    // Both placeholders are replaced, and the return value counts them.
    EXPECT_EQ(text.Replace(L"%1", L"C:\\out\\arm.xml"), 2);
    EXPECT_EQ(text.str(), L"Saved as: C:\\out\\arm.xml. Again: C:\\out\\arm.xml.");
    // The second path starts at 33 and its last backslash is 6 characters further on, hence 39.
    EXPECT_EQ(text.ReverseFind(L'\\'), 39);
    EXPECT_EQ(text.Mid(10, 2).str(), L"C:");
    // The text was filled before, so this shows that a failed load also empties it.
    EXPECT_FALSE(text.LoadString(4711));
    EXPECT_TRUE(text.IsEmpty());
    static_assert(!std::is_convertible_v<mfc::CString, std::string>, "a type of its own");
}

class MessageBoxTest : public ::testing::Test {
  protected:
    // Keeps leftover answers and entries from reaching the next test.
    void TearDown() override { mfc::UiRecorder::instance().clear(); }
    mfc::UiRecorder& recorder = mfc::UiRecorder::instance();
};

TEST_F(MessageBoxTest, IsRecordedAndAnsweredFromTheScript) {
    // Answers only the first box; the second falls back to the first button of MB_YESNO, which is
    // Yes.
    recorder.script("MessageBox", {mfc::IDNO, L""});
    const HWND owner = win32::windowFromNumber(0x1234);
    {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        EXPECT_EQ(mfc::MessageBox(owner, L"Overwrite?", L"Probe", mfc::MB_YESNO), mfc::IDNO);
        EXPECT_EQ(mfc::MessageBox(owner, L"Again?", L"Probe", mfc::MB_YESNO), mfc::IDYES);
    }
    // The probe scope has ended, so this box is recorded under the host. Its flags name only an
    // icon, which leaves OK as the default answer.
    EXPECT_EQ(mfc::CWnd::FromHandle(owner)->MessageBox(L"Done\nfine", L"Probe", mfc::MB_ICONINFORMATION),
              mfc::IDOK);
    ASSERT_EQ(recorder.transcript().size(), 3u);
    const mfc::UiShown& first = recorder.transcript()[0];
    EXPECT_EQ(first.owner, owner);
    EXPECT_EQ(first.text, L"Overwrite?");
    EXPECT_EQ(first.caption, L"Probe");
    EXPECT_EQ(first.flags, mfc::MB_YESNO);
    EXPECT_EQ(first.module, "probe");
    EXPECT_EQ(recorder.transcript()[2].module, "host");
    // The line feed in "Done\nfine" appears escaped, so three boxes give exactly three lines.
    EXPECT_EQ(recorder.transcriptText(),
              "MessageBox [Probe] Overwrite? flags=4 -> 7\n"
              "MessageBox [Probe] Again? flags=4 -> 6\n"
              "MessageBox [Probe] Done\\nfine flags=64 -> 1\n");
}

TEST_F(MessageBoxTest, OtherKindsJoinTheSameTranscript) {
    // Queued under its own kind; a message box would not use it up.
    recorder.script("FileDialog", {mfc::IDOK, L"C:\\out\\arm.xml"});
    mfc::UiShown dialog;
    dialog.kind = "FileDialog";
    dialog.details["file"] = L"arm.xml";
    const mfc::UiAnswer answer = recorder.show(dialog, {mfc::IDCANCEL, L""});
    EXPECT_EQ(answer.text, L"C:\\out\\arm.xml");
    // The queue is empty by now, so the caller's fallback is returned, and its empty text is left
    // out of the transcript line.
    EXPECT_EQ(recorder.show(dialog, {mfc::IDCANCEL, L""}).result, mfc::IDCANCEL);
    EXPECT_EQ(recorder.transcriptText(),
              "FileDialog [] file=arm.xml flags=0 -> 1 C:\\out\\arm.xml\n"
              "FileDialog [] file=arm.xml flags=0 -> 2\n");
}

TEST(CWnd, WrapsEachHandleOnce) {
    const HWND window = win32::windowFromNumber(77);
    // The same pointer must come back, not merely an equal wrapper.
    EXPECT_EQ(mfc::CWnd::FromHandle(window), mfc::CWnd::FromHandle(window));
    EXPECT_EQ(mfc::CWnd::FromHandle(window)->GetSafeHwnd(), window);
    EXPECT_EQ(mfc::CWnd::FromHandle(nullptr), nullptr);
}

TEST(COleObjectFactory, AnswersAsWithoutFactoriesAndFailsOnDemand) {
    com::CallLedger& ledger = mfc::COleObjectFactory::ledger();
    EXPECT_TRUE(mfc::COleObjectFactory::UpdateRegistryAll(true));
    // Planned for the next call of that name only.
    ledger.failNext("UpdateRegistryAll", E_FAIL);
    EXPECT_FALSE(mfc::COleObjectFactory::UpdateRegistryAll(false));
    // Starts non-null, so the later null check proves that the call cleared it.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(mfc::AfxDllGetClassObject(CLSID_NULL, IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(object, nullptr);
    ledger.failNext("AfxDllGetClassObject", E_OUTOFMEMORY);
    // A planned failure takes precedence over the usual CLASS_E_CLASSNOTAVAILABLE.
    EXPECT_EQ(mfc::AfxDllGetClassObject(CLSID_NULL, IID_IClassFactory, &object), E_OUTOFMEMORY);
    // The failed call counts too. The count is absolute, so an earlier call elsewhere in this
    // process would upset it.
    EXPECT_EQ(ledger.calls("UpdateRegistryAll"), 2);
}

}  // namespace
