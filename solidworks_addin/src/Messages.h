#pragma once

#include <string>

namespace sldwks2mb {

// The string-table text in the thread's ANSI code page, or "Unknown Resource Identifier <id>".
std::string LoadResString(unsigned id);

// True when SLDWKS2MB_NO_MODAL_DIALOGS is set (any value): message boxes and the error dialog
// are not shown.
bool ModalDialogsSuppressed();

// A message box without owner window, caption "Dorvantrelle Link Error", OK only, no icon;
// not shown when modal dialogs are suppressed.
void ShowMessage(const std::string& text);
// A message box without owner window with the error icon; not shown when modal dialogs are
// suppressed.
void ShowErrorBox(const std::string& text, const std::string& caption);
// The success message box (OK only); not shown when modal dialogs are suppressed.
void ShowCompletionBox(const std::string& text, const std::string& caption);
// The About box (OK only); shown also when modal dialogs are suppressed.
void ShowAboutBox(const std::string& text, const std::string& caption);

// Opens the host's help on `topic` (all of it for an empty topic) and tells the user when it
// cannot.
void ShowHelpTopic(const std::string& topic);

// While it lives, the thread's OLE message filter waits a minute for a busy host before showing
// its busy dialog, when SolidWorks is newer than revision 15.
class RaisedMessageDelay {
  public:
    explicit RaisedMessageDelay(int solidWorksMajorRevision);
    ~RaisedMessageDelay();
    RaisedMessageDelay(const RaisedMessageDelay&) = delete;
    RaisedMessageDelay& operator=(const RaisedMessageDelay&) = delete;

  private:
    bool raised_ = false;
};

}  // namespace sldwks2mb
