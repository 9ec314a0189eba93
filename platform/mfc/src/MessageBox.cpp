/*
 * Records message boxes instead of showing them and returns the scripted button. Without a script,
 * the first button of the requested set is the answer.
 */
#include "mfc/MessageBox.h"

#include "mfc/ModuleState.h"
#include "mfc/UiRecorder.h"

namespace mfc {
namespace {

int firstButton(UINT flags) {
    // The low four bits select the button set; icon flags lie above them, so MB_ICONINFORMATION
    // (64) alone yields OK.
    switch (flags & 0xF) {
        case MB_ABORTRETRYIGNORE:
            return IDABORT;
        case MB_YESNOCANCEL:
        case MB_YESNO:
            return IDYES;
        case MB_RETRYCANCEL:
            return IDRETRY;
        default:
            return IDOK;
    }
}

}  // namespace

int MessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT flags) {
    UiShown shown;
    shown.kind = "MessageBox";
    shown.module = AfxGetModuleState()->m_name;
    shown.owner = owner;
    shown.text = text != nullptr ? text : L"";
    shown.caption = caption != nullptr ? caption : L"";
    shown.flags = flags;
    return UiRecorder::instance().show(shown, UiAnswer{firstButton(flags), L""}).result;
}

int AfxMessageBox(const wchar_t* text, UINT flags) {
    return MessageBox(nullptr, text, L"", flags);
}

}  // namespace mfc
