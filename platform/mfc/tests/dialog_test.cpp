#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "mfc/CDataExchange.h"
#include "mfc/CDialog.h"
#include "mfc/CFileDialog.h"
#include "mfc/COleMessageFilter.h"
#include "mfc/MessageBox.h"
#include "mfc/UiRecorder.h"

namespace {

class DialogTest : public ::testing::Test {
  protected:
    // Cleared before as well as after, because a test outside this fixture may have left answers
    // or entries.
    void SetUp() override { mfc::UiRecorder::instance().clear(); }
    void TearDown() override { mfc::UiRecorder::instance().clear(); }
};

TEST_F(DialogTest, AFileDialogIsRecordedAndAnsweredFromTheScript) {
    // One answer is queued, so only the first dialog gets it.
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
    // The second dialog was built with openFileDialog true.
    EXPECT_EQ(transcript[1].details.at("mode"), L"open");
}

// Counts presses of button 9 and ignores other commands, so the test can see that a click reaches
// OnCommand.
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
    // Compared as a difference, so windows alive elsewhere do not disturb the count.
    const int before = mfc::CDialog::liveWindows();
    {
        HelpDialog dialog;
        mfc::CWnd owner(reinterpret_cast<HWND>(0x1F00));
        ASSERT_TRUE(dialog.Create(77, &owner));
        EXPECT_NE(dialog.GetSafeHwnd(), nullptr);
        EXPECT_EQ(mfc::CDialog::liveWindows(), before + 1);
        dialog.SetWindowText(L"Errors");
        dialog.SetDlgItemText(1001, L"report");
        // Creation and filling leave the window hidden until ShowWindow.
        EXPECT_FALSE(dialog.IsWindowVisible());
        dialog.ShowWindow(mfc::SW_SHOW);
        EXPECT_TRUE(dialog.IsWindowVisible());
        dialog.Click(9);
        EXPECT_EQ(dialog.helpPressed, 1);
        // Outside DoModal, OK only hides the window; it still exists and has to be destroyed.
        dialog.Click(mfc::IDOK);
        EXPECT_FALSE(dialog.IsWindowVisible());

        const auto& transcript = mfc::UiRecorder::instance().transcript();
        // One showing makes one entry; creating, clicking and hiding add none.
        ASSERT_EQ(transcript.size(), 1u);
        EXPECT_EQ(transcript[0].kind, "Dialog");
        EXPECT_EQ(transcript[0].caption, L"Errors");
        EXPECT_EQ(transcript[0].owner, reinterpret_cast<HWND>(0x1F00));
        EXPECT_EQ(transcript[0].details.at("control 1001"), L"report");
        EXPECT_TRUE(dialog.DestroyWindow());
        // A second destroy reports false and must not lower the count again.
        EXPECT_FALSE(dialog.DestroyWindow());
        EXPECT_EQ(mfc::CDialog::liveWindows(), before);
        // Without a window, showing has no effect.
        dialog.ShowWindow(mfc::SW_SHOW);
        EXPECT_FALSE(dialog.IsWindowVisible());
    }
    EXPECT_EQ(mfc::CDialog::liveWindows(), before);
}

TEST_F(DialogTest, TheMessageFilterBelongsToItsThreadOnceInstalled) {
    // Starts from a known state, as an earlier test on this thread could have installed a filter.
    mfc::AfxOleInstallMessageFilter(false);
    EXPECT_EQ(mfc::AfxOleGetMessageFilter(), nullptr);
    mfc::AfxOleInstallMessageFilter(true);
    ASSERT_NE(mfc::AfxOleGetMessageFilter(), nullptr);
    EXPECT_EQ(mfc::AfxOleGetMessageFilter()->GetMessagePendingDelay(), 5000u);
    mfc::AfxOleGetMessageFilter()->SetMessagePendingDelay(60000);
    mfc::AfxOleGetMessageFilter()->SetMessagePendingDelay(5000);
    // The delays are kept in the order set, so a raise and its later restoration both show,
    // although the final value equals the initial 5000.
    EXPECT_EQ(mfc::AfxOleGetMessageFilter()->delaysSet(), (std::vector<DWORD>{60000, 5000}));
    mfc::AfxOleInstallMessageFilter(false);
    EXPECT_EQ(mfc::AfxOleGetMessageFilter(), nullptr);
}

TEST(DataExchangeText, IsMfcsDefaultFormInAnyLocale) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied, because a later setlocale call may overwrite the string the pointer refers to.
    const std::string saved = previous != nullptr ? previous : "C";
    // German writes a decimal comma, which would show up if the conversion followed the locale.
    // Where this locale is not installed, the call fails and the current one stays.
    std::setlocale(LC_ALL, "de_DE.utf8");
    // Covers the switch to exponents, with at least two exponent digits, and the rounding to 15
    // significant digits: 123456789012345678 becomes 1.23456789012346e+17.
    const struct {
        double value;
        const wchar_t* text;
    } cases[] = {{1e-5, L"1e-05"},
                 {1e-12, L"1e-12"},
                 {0.25, L"0.25"},
                 {1e20, L"1e+20"},
                 {123456789012345678.0, L"1.23456789012346e+17"},
                 {100000, L"100000"}};
    for (const auto& c : cases)
        EXPECT_EQ(mfc::DoubleText(c.value), c.text);
    std::setlocale(LC_ALL, saved.c_str());
}

// A dialog of two numbers and a radio group, as a dialog class declares its exchange.
class NumbersDialog : public mfc::CDialog {
  public:
    // The first id, 11, names the group in DDX_Radio, and a choice is a position in this list: 0
    // for 11, 2 for 13.
    NumbersDialog() : CDialog(77, nullptr) { DefineRadioGroup({11, 12, 13}); }
    double value = 0.5;
    int choice = 2;

  protected:
    void DoDataExchange(mfc::CDataExchange* exchange) override {
        mfc::DDX_Text(exchange, 10, value);
        // Must follow the DDX_Text of the same value, as it checks the member just read.
        mfc::DDV_MinMaxDouble(exchange, value, 0, 1);
        mfc::DDX_Radio(exchange, 11, choice);
    }
};

TEST(ModalDialog, IsWorkedFromTheScriptAndClosesOnlyWhenItsChecksPass) {
    auto& recorder = mfc::UiRecorder::instance();
    recorder.clear();
    NumbersDialog dialog;
    EXPECT_EQ(dialog.DoModal(), mfc::IDCANCEL);  // unscripted
    ASSERT_EQ(recorder.transcript().size(), 1u);
    EXPECT_EQ(recorder.transcript()[0].kind, "ModalDialog");
    EXPECT_EQ(recorder.transcript()[0].details.at("control 10"), L"0.5");
    // The initial choice 2 selects the third button of the group, 13.
    EXPECT_EQ(recorder.transcript()[0].details.at("checked"), L"13");

    recorder.clear();
    // The first press of OK (1) reads 7, which is outside 0 to 1, so a message box appears and the
    // dialog stays open. The next steps enter 0.75 with blanks around it and move the check from
    // 13 to 11. The steps then run out, and the answer's IDOK presses OK again, this time with
    // success.
    recorder.script("ModalDialog", {mfc::IDOK, L"type 10 7\npress 1\ntype 10  0.75 \ncheck 11"});
    EXPECT_EQ(dialog.DoModal(), mfc::IDOK);
    EXPECT_EQ(dialog.value, 0.75);
    EXPECT_EQ(dialog.choice, 0);
    // The dialog is entry 0, recorded before its steps run; the message box from the refused OK is
    // entry 1.
    ASSERT_EQ(recorder.transcript().size(), 2u);
    EXPECT_EQ(recorder.transcript()[1].text, L"Please enter a number between 0 and 1.");
    // DoModal destroys its window before returning, though the dialog object is still alive.
    EXPECT_EQ(mfc::CDialog::liveWindows(), 0);
    recorder.clear();
}

}  // namespace
