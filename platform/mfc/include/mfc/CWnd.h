#pragma once

#include "platform/Visibility.h"
#include "win32/WinTypes.h"

namespace mfc {

// A window as MFC wraps it. FromHandle gives the one wrapper of a handle (kept for the process),
// null for a null handle.
class VYR_VISIBLE CWnd {
  public:
    explicit CWnd(HWND window = nullptr) : m_hWnd(window) {}
    virtual ~CWnd() = default;

    static CWnd* FromHandle(HWND window);
    HWND GetSafeHwnd() const { return m_hWnd; }
    int MessageBox(const wchar_t* text, const wchar_t* caption = nullptr, UINT flags = 0);

    HWND m_hWnd;
};

}  // namespace mfc
