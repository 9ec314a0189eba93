/*
 * Stands in for the file chooser by recording its settings and taking the answer from UiRecorder's
 * script. Without a scripted answer it is cancelled.
 */
#include "mfc/CFileDialog.h"

#include "mfc/MessageBox.h"
#include "mfc/ModuleState.h"
#include "mfc/UiRecorder.h"

namespace mfc {

// Null texts become empty ones, and the unnamed DWORD is ignored.
CFileDialog::CFileDialog(bool openFileDialog, const wchar_t* defaultExtension, const wchar_t* fileName,
                         DWORD flags, const wchar_t* filter, CWnd* parent, DWORD, bool vistaStyle)
    : openFileDialog(openFileDialog),
      defaultExtension(defaultExtension != nullptr ? defaultExtension : L""),
      fileName(fileName != nullptr ? fileName : L""),
      flags(flags),
      filter(filter != nullptr ? filter : L""),
      parent(parent),
      vistaStyle(vistaStyle) {}

int CFileDialog::DoModal() {
    UiShown shown;
    shown.kind = "FileDialog";
    shown.module = AfxGetModuleState()->m_name;
    shown.owner = parent != nullptr ? parent->GetSafeHwnd() : nullptr;
    shown.text = fileName;
    shown.flags = flags;
    shown.details["mode"] = openFileDialog ? L"open" : L"save";
    shown.details["defaultExtension"] = defaultExtension;
    shown.details["fileName"] = fileName;
    shown.details["filter"] = filter;
    shown.details["style"] = vistaStyle ? L"vista" : L"classic";
    const UiAnswer answer = UiRecorder::instance().show(shown, UiAnswer{IDCANCEL, L""});
    // Anything but OK clears the path, so a repeated DoModal cannot leave an earlier choice
    // behind.
    path_ = answer.result == IDOK ? answer.text : std::wstring();
    return answer.result;
}

}  // namespace mfc
