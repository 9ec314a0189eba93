#pragma once

#include <string>

#include "mfc/CDialog.h"
#include "win32/WinTypes.h"

// The modeless error dialog of the export: the summary above, the error report below, OK to hide
// it and Help to open the host's help on its topic. One per add-in, reused by every export that
// reports errors.
class Sldwks2mbErrorDlg : public mfc::CDialog {
  public:
    Sldwks2mbErrorDlg();

    // Makes the window from template 14585, owned by `owner`.
    bool Create(HWND owner);
    void SetWindowText(const std::string& caption);
    // New texts, then the window is shown.
    void Show(const std::string& summary, const std::string& errorText, const std::string& helpTopic);

    const std::string& helpTopic() const { return helpTopic_; }

  protected:
    void OnCommand(int id) override;

  private:
    std::string helpTopic_;
};
