#include <gtest/gtest.h>

#include "mfc/CDialog.h"
#include "mfc/CFileDialog.h"
#include "mfc/COleMessageFilter.h"
#include "mfc/MessageBox.h"
#include "mfc/UiRecorder.h"

namespace {

class DialogTest : public ::testing::Test {
  protected:
    void SetUp() override { mfc::UiRecorder::instance().clear(); }
    void TearDown() override { mfc::UiRecorder::instance().clear(); }
};

TEST_F(DialogTest, AFileDialogIsRecordedAndAnsweredFromTheScript) {
    mfc::UiRecorder::instance().script("FileDialog", {mfc::IDOK, L"C:\\out\\robot.xml"});
    mfc::CFileDialog first(false, L"xml", L"robot.xml", mfc::OFN_HIDEREADONLY | mfc::OFN_OVERWRITEPROMPT,
                           L"Link (*.xml) |*.xml||");
    EXPECT_EQ(first.DoModal(), mfc::IDOK);
    EXPECT_EQ(first.GetPathName(), L"C:\\out\\robot.xml");
    // Unscripted, the user cancels.
    mfc::CFileDialog second(true);
    EXPECT_EQ(second.DoModal(), mfc::IDCANCEL);
    EXPECT_EQ(second.GetPathName(), L"");

    const auto& transcript = mfc::UiRecorder::instance().transcript();
    ASSERT_EQ(transcript.size(), 2u);
    EXPECT_EQ(transcript[0].kind, "FileDialog");
    EXPECT_EQ(transcript[0].details.at("mode"), L"save");
    EXPECT_EQ(transcript[0].details.at("fileName"), L"robot.xml");
    EXPECT_EQ(transcript[0].details.at("filter"), L"Link (*.xml) |*.xml||");
    EXPECT_EQ(transcript[0].details.at("style"), L"vista");
    EXPECT_EQ(transcript[0].flags, mfc::OFN_HIDEREADONLY | mfc::OFN_OVERWRITEPROMPT);
    EXPECT_EQ(transcript[1].details.at("mode"), L"open");
}

class HelpDialog : public mfc::CDialog {
  public:
    HelpDialog() : CDialog(77) {}
    int helpPressed = 0;

  protected:
    void OnCommand(int id) override {
        if (id == 9)
            ++helpPressed;
    }
};

TEST_F(DialogTest, AModelessDialogShowsItsTextsHidesOnOkAndIsGoneWhenDestroyed) {
    const int before = mfc::CDialog::liveWindows();
    {
        HelpDialog dialog;
        mfc::CWnd owner(reinterpret_cast<HWND>(0x1F00));
        ASSERT_TRUE(dialog.Create(77, &owner));
        EXPECT_NE(dialog.GetSafeHwnd(), nullptr);
        EXPECT_EQ(mfc::CDialog::liveWindows(), before + 1);
        dialog.SetWindowText(L"Errors");
        dialog.SetDlgItemText(1001, L"report");
        EXPECT_FALSE(dialog.IsWindowVisible());
        dialog.ShowWindow(mfc::SW_SHOW);
        EXPECT_TRUE(dialog.IsWindowVisible());
        dialog.Click(9);
        EXPECT_EQ(dialog.helpPressed, 1);
        dialog.Click(mfc::IDOK);
        EXPECT_FALSE(dialog.IsWindowVisible());

        const auto& transcript = mfc::UiRecorder::instance().transcript();
        ASSERT_EQ(transcript.size(), 1u);
        EXPECT_EQ(transcript[0].kind, "Dialog");
        EXPECT_EQ(transcript[0].caption, L"Errors");
        EXPECT_EQ(transcript[0].owner, reinterpret_cast<HWND>(0x1F00));
        EXPECT_EQ(transcript[0].details.at("control 1001"), L"report");
        EXPECT_TRUE(dialog.DestroyWindow());
        EXPECT_FALSE(dialog.DestroyWindow());
        EXPECT_EQ(mfc::CDialog::liveWindows(), before);
        dialog.ShowWindow(mfc::SW_SHOW);
        EXPECT_FALSE(dialog.IsWindowVisible());
    }
    EXPECT_EQ(mfc::CDialog::liveWindows(), before);
}

TEST_F(DialogTest, TheMessageFilterBelongsToItsThreadOnceInstalled) {
    mfc::AfxOleInstallMessageFilter(false);
    EXPECT_EQ(mfc::AfxOleGetMessageFilter(), nullptr);
    mfc::AfxOleInstallMessageFilter(true);
    ASSERT_NE(mfc::AfxOleGetMessageFilter(), nullptr);
    EXPECT_EQ(mfc::AfxOleGetMessageFilter()->GetMessagePendingDelay(), 5000u);
    mfc::AfxOleGetMessageFilter()->SetMessagePendingDelay(60000);
    mfc::AfxOleGetMessageFilter()->SetMessagePendingDelay(5000);
    EXPECT_EQ(mfc::AfxOleGetMessageFilter()->delaysSet(), (std::vector<DWORD>{60000, 5000}));
    mfc::AfxOleInstallMessageFilter(false);
    EXPECT_EQ(mfc::AfxOleGetMessageFilter(), nullptr);
}

}  // namespace
