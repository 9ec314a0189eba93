/*
 * Models a modeless dialog as in-memory state behind a generated handle. Create must come first,
 * since ShowWindow and Click do nothing while the handle is null. Showing passes a snapshot to the
 * UI recorder; clicks are routed by id to virtual handlers.
 */
#include "mfc/CDialog.h"

#include <atomic>
#include <cstdint>

#include "mfc/MessageBox.h"
#include "mfc/ModuleState.h"
#include "mfc/UiRecorder.h"

namespace mfc {
namespace {

std::atomic<int> live{0};
std::atomic<std::intptr_t> nextWindow{0x7D000};

}  // namespace

CDialog::~CDialog() {
    DestroyWindow();
}

bool CDialog::Create(UINT templateId, CWnd* parent) {
    if (m_hWnd != nullptr)
        return false;
    templateId_ = templateId;
    parent_ = parent;
    // fetch_add gives the value before the step: the first window gets 0x7D000, the next 0x7D010.
    m_hWnd = reinterpret_cast<HWND>(nextWindow.fetch_add(0x10));
    ++live;
    return true;
}

bool CDialog::DestroyWindow() {
    // Stops a repeated call, so the destructor after an explicit destroy doesn't lower the live
    // count twice.
    if (m_hWnd == nullptr)
        return false;
    m_hWnd = nullptr;
    visible_ = false;
    --live;
    return true;
}

bool CDialog::ShowWindow(int command) {
    if (m_hWnd == nullptr)
        return false;
    const bool wasVisible = visible_;
    visible_ = command != SW_HIDE;
    // Showing an already visible window records it again; the recorder's answer is dropped.
    if (visible_) {
        UiRecorder::instance().show(describe("Dialog"), UiAnswer{IDOK, L""});
    }
    // The earlier visibility, not success: a first show gives false.
    return wasVisible;
}

UiShown CDialog::describe(const char* kind) const {
    UiShown shown;
    shown.kind = kind;
    shown.module = AfxGetModuleState()->m_name;
    shown.owner = parent_ != nullptr ? parent_->GetSafeHwnd() : nullptr;
    shown.caption = caption_;
    shown.details["template"] = std::to_wstring(templateId_);
    for (const auto& [id, text] : controls_)
        shown.details["control " + std::to_string(id)] = text;
    return shown;
}

std::wstring CDialog::GetDlgItemText(int id) const {
    const auto found = controls_.find(id);
    return found != controls_.end() ? found->second : std::wstring();
}

void CDialog::Click(int id) {
    if (m_hWnd == nullptr)
        return;
    if (id == IDOK)
        OnOK();
    else if (id == IDCANCEL)
        OnCancel();
    else
        OnCommand(id);
}

void CDialog::OnCommand(int) {}

int CDialog::liveWindows() {
    return live;
}

}  // namespace mfc
