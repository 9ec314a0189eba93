/*
 * Drives the modeless error dialog. Create has to make the window first; each Show then replaces
 * both texts and brings the window up. The help topic given to Show is kept until the Help button
 * asks for it.
 */
#include "Sldwks2mbErrorDlg.h"

#include "Messages.h"
#include "resource.h"
#include "win32/AnsiText.h"

Sldwks2mbErrorDlg::Sldwks2mbErrorDlg() : CDialog(IDD_SLDWKS2MB_ERROR) {}

bool Sldwks2mbErrorDlg::Create(HWND owner) {
    return CDialog::Create(IDD_SLDWKS2MB_ERROR, mfc::CWnd::FromHandle(owner));
}

void Sldwks2mbErrorDlg::SetWindowText(const std::string& caption) {
    CDialog::SetWindowText(win32::AnsiText::toWide(caption));
}

void Sldwks2mbErrorDlg::Show(const std::string& summary, const std::string& errorText,
                             const std::string& helpTopic) {
    helpTopic_ = helpTopic;
    SetDlgItemText(IDC_SUMMARY_TEXT, win32::AnsiText::toWide(summary));
    SetDlgItemText(IDC_ERROR_TEXT, win32::AnsiText::toWide(errorText));
    ShowWindow(mfc::SW_SHOW);
}

void Sldwks2mbErrorDlg::OnCommand(int id) {
    // Help uses the topic of the latest Show; before the first one it is empty, which opens the
    // help as a whole.
    if (id == IDC_ERROR_HELP)
        sldwks2mb::ShowHelpTopic(helpTopic_);
}
