#pragma once

#include "platform/Visibility.h"
#include "win32/WinTypes.h"

namespace mfc {

// Buttons and icons of a message box.
constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_RETRYCANCEL = 0x5;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;

// Answers.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// A message box: recorded by the UI recorder (kind "MessageBox") with its owner, text, caption,
// flags and the module state active, and answered from its script; unscripted, the first button.
VYR_VISIBLE int MessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT flags);
// MFC's message box of the application: no owner, the caption empty.
VYR_VISIBLE int AfxMessageBox(const wchar_t* text, UINT flags = MB_OK);

}  // namespace mfc
