#pragma once

#include <map>
#include <string>

#include "mfc/CWnd.h"
#include "platform/Visibility.h"

namespace mfc {

constexpr int SW_HIDE = 0;
constexpr int SW_SHOW = 5;

// A dialog window made from a dialog template of the active module, shown modeless. Its window
// handle is its own; its controls are texts by id. Showing it records it with the UI recorder
// (kind "Dialog": caption, the template id and every control's text as details "control <id>");
// the user's button clicks come through Click, which runs the dialog's command handling (OK hides a
// modeless dialog).
class VYR_VISIBLE CDialog : public CWnd {
  public:
    explicit CDialog(UINT templateId) : templateId_(templateId) {}
    ~CDialog() override;

    // Makes the (hidden) window, owned by `parent`; false when the template's module is unknown.
    virtual bool Create(UINT templateId, CWnd* parent);
    bool DestroyWindow();
    bool ShowWindow(int command);
    bool IsWindowVisible() const { return visible_; }
    void SetWindowText(const std::wstring& text) { caption_ = text; }
    std::wstring GetWindowText() const { return caption_; }
    void SetDlgItemText(int id, const std::wstring& text) { controls_[id] = text; }
    std::wstring GetDlgItemText(int id) const;
    CWnd* GetParent() const { return parent_; }
    UINT templateId() const { return templateId_; }

    // The user presses the button `id` (IDOK, IDCANCEL or the dialog's own).
    void Click(int id);

    // Windows made and not destroyed, for leak checks.
    static int liveWindows();

  protected:
    // A button of the dialog's own; OK and Cancel hide the window.
    virtual void OnCommand(int id);
    virtual void OnOK() { ShowWindow(SW_HIDE); }
    virtual void OnCancel() { ShowWindow(SW_HIDE); }

  private:
    UINT templateId_;
    CWnd* parent_ = nullptr;
    bool visible_ = false;
    std::wstring caption_;
    std::map<int, std::wstring> controls_;
};

}  // namespace mfc
