#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "mfc/CWnd.h"
#include "mfc/UiRecorder.h"
#include "platform/Visibility.h"

namespace mfc {

class CDataExchange;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOW = 5;

// A dialog window made from a dialog template of the active module, shown modeless. Its window
// handle is its own; its controls are texts by id. Showing it records it with the UI recorder
// (kind "Dialog": caption, the template id and every control's text as details "control <id>");
// the user's button clicks come through Click, which runs the dialog's command handling (OK hides a
// modeless dialog).
//
// Shown modally (DoModal), the dialog starts with OnInitDialog (whose default moves the values into
// the controls through DoDataExchange), is recorded as kind "ModalDialog" (caption, template,
// controls, "checked" radio buttons) and is then worked by the user from the script's answer: its
// text holds one step a line ("type <id> <text>", "check <id>", "press <id>"), and its result is the
// button pressed when the steps leave the dialog open (IDOK or IDCANCEL; a dialog that OK cannot
// close is then cancelled). Unscripted, it is cancelled. OK closes it only when the data exchange
// succeeds.
class VYR_VISIBLE CDialog : public CWnd {
  public:
    explicit CDialog(UINT templateId) : templateId_(templateId) {}
    CDialog(UINT templateId, CWnd* parent) : templateId_(templateId), parent_(parent) {}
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

    virtual int DoModal();
    // Moves values into the controls (false) or out of them with their checks (true); false when a
    // check failed (its message was shown).
    bool UpdateData(bool saveAndValidate = true);
    void EndDialog(int result);
    void CheckRadioButton(int firstId, int lastId, int checkedId);
    bool IsDlgButtonChecked(int id) const { return checked_.count(id) != 0; }
    // The radio group that starts with `ids.front()`, in the template's order.
    void DefineRadioGroup(std::vector<int> ids);
    std::vector<int> RadioGroup(int firstId) const;

    // Windows made and not destroyed, for leak checks.
    static int liveWindows();

  protected:
    // A button of the dialog's own; OK and Cancel hide the window.
    virtual void OnCommand(int id);
    virtual void OnOK();
    virtual void OnCancel();
    virtual bool OnInitDialog();
    virtual void DoDataExchange(CDataExchange*) {}

  private:
    // What the recorder shows of the window: caption, template and controls.
    UiShown describe(const char* kind) const;

    UINT templateId_;
    CWnd* parent_ = nullptr;
    bool visible_ = false;
    std::wstring caption_;
    std::map<int, std::wstring> controls_;
    std::set<int> checked_;
    std::map<int, std::vector<int>> radioGroups_;
    bool modal_ = false;
    bool ended_ = false;
    int result_ = 0;
};

}  // namespace mfc
