/*
 * Gives each distinct window handle one lasting CWnd, owned by a static map, so callers must not
 * delete the pointer; message boxes pass through with the window as owner.
 */
#include "mfc/CWnd.h"

#include <map>
#include <memory>

#include "mfc/MessageBox.h"

namespace mfc {

CWnd* CWnd::FromHandle(HWND window) {
    if (window == nullptr)
        return nullptr;
    static std::map<HWND, std::unique_ptr<CWnd>> wrappers;
    std::unique_ptr<CWnd>& wrapper = wrappers[window];
    if (!wrapper)
        wrapper = std::make_unique<CWnd>(window);
    return wrapper.get();
}

int CWnd::MessageBox(const wchar_t* text, const wchar_t* caption, UINT flags) {
    return mfc::MessageBox(m_hWnd, text, caption, flags);
}

}  // namespace mfc
