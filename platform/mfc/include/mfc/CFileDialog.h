#pragma once

#include <string>

#include "mfc/CWnd.h"
#include "platform/Visibility.h"

namespace mfc {

// Flags of the common file dialog.
constexpr DWORD OFN_READONLY = 0x1;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x2;
constexpr DWORD OFN_HIDEREADONLY = 0x4;
constexpr DWORD OFN_FILEMUSTEXIST = 0x1000;

// The common file dialog (open or save). DoModal records it with the UI recorder (kind
// "FileDialog"; details "mode" open/save, "defaultExtension", "fileName", "filter", "flags",
// "style" vista/classic, "owner" set/none) and answers from the script: IDOK with the chosen path
// as the answer's text, or IDCANCEL; unscripted it is cancelled.
class VYR_VISIBLE CFileDialog {
  public:
    CFileDialog(bool openFileDialog, const wchar_t* defaultExtension = nullptr,
                const wchar_t* fileName = nullptr, DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                const wchar_t* filter = nullptr, CWnd* parent = nullptr, DWORD size = 0,
                bool vistaStyle = true);
    virtual ~CFileDialog() = default;

    virtual int DoModal();
    // The chosen file's full path; empty before an OK.
    std::wstring GetPathName() const { return path_; }

    bool openFileDialog;
    std::wstring defaultExtension;
    std::wstring fileName;
    DWORD flags;
    std::wstring filter;
    CWnd* parent;
    bool vistaStyle;

  private:
    std::wstring path_;
};

}  // namespace mfc
