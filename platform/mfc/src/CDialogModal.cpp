// The modal side of the dialog: DoModal worked from the script, the data exchange, radio groups.
#include <sstream>

#include "mfc/CDataExchange.h"
#include "mfc/CDialog.h"
#include "mfc/MessageBox.h"
#include "mfc/ModuleState.h"
#include "mfc/UiRecorder.h"

namespace mfc {

namespace {

// One step of the user: "type <id> <text>" (the rest of the line, blanks included), "check <id>",
// "press <id>". Anything else is ignored.
void runStep(CDialog& dialog, const std::wstring& line) {
    // Extraction skips leading blanks, and a line lacking a verb or a whole number after it is
    // dropped.
    std::wistringstream words(line);
    std::wstring verb;
    int id = 0;
    if (!(words >> verb >> id))
        return;
    if (verb == L"type") {
        std::wstring text;
        std::getline(words, text);
        // Reading the id stops just before the separating blank, so only that one goes: "type 10
        // 0.75 " sets " 0.75 ".
        if (!text.empty() && text.front() == L' ')
            text.erase(0, 1);
        dialog.SetDlgItemText(id, text);
    } else if (verb == L"check") {
        dialog.CheckRadioButton(id, id, id);
    } else if (verb == L"press") {
        dialog.Click(id);
    }
}

}  // namespace

// Returns -1 when a window already exists or cannot be created, otherwise the code passed to
// EndDialog.
int CDialog::DoModal() {
    if (m_hWnd != nullptr || !Create(templateId_, parent_))
        return -1;
    modal_ = true;
    // Reset before OnInitDialog, because the same object may be shown again and its initialisation
    // may already end it.
    ended_ = false;
    result_ = IDCANCEL;
    visible_ = true;
    OnInitDialog();

    // Described after OnInitDialog, so the record holds the values the exchange wrote into the
    // controls.
    UiShown shown = describe("ModalDialog");
    std::wstring checked;
    for (int id : checked_)
        checked += (checked.empty() ? L"" : L" ") + std::to_wstring(id);
    shown.details["checked"] = checked;
    const UiAnswer answer = UiRecorder::instance().show(shown, UiAnswer{IDCANCEL, L""});

    std::wistringstream steps(answer.text);
    std::wstring line;
    // A step that ends the dialog stops the loop, and the lines after it are not run.
    while (!ended_ && std::getline(steps, line))
        runStep(*this, line);
    // The scripted result counts as a last button press. An OK refused by the exchange leaves the
    // dialog open, and the check after this one then cancels it.
    if (!ended_)
        Click(answer.result == IDOK ? IDOK : IDCANCEL);
    if (!ended_)
        EndDialog(IDCANCEL);

    const int result = result_;
    modal_ = false;
    DestroyWindow();
    return result;
}

bool CDialog::OnInitDialog() {
    UpdateData(false);
    return true;
}

void CDialog::OnOK() {
    if (!modal_) {
        ShowWindow(SW_HIDE);
        return;
    }
    // A failed exchange keeps the dialog open for further steps.
    if (UpdateData(true))
        EndDialog(IDOK);
}

void CDialog::OnCancel() {
    if (modal_)
        EndDialog(IDCANCEL);
    else
        ShowWindow(SW_HIDE);
}

// False fills the controls, true reads them back. A Failure skips the rest of DoDataExchange, but
// members already stored keep their new values.
bool CDialog::UpdateData(bool saveAndValidate) {
    CDataExchange exchange(this, saveAndValidate);
    try {
        DoDataExchange(&exchange);
        return true;
    } catch (const CDataExchange::Failure&) {
        return false;
    }
}

// Only marks the end; DoModal destroys the window once its steps stop.
void CDialog::EndDialog(int result) {
    result_ = result;
    ended_ = true;
    visible_ = false;
}

void CDialog::CheckRadioButton(int firstId, int lastId, int checkedId) {
    // A button of a defined group unchecks the rest of its group, as the user's click does.
    for (const auto& [first, ids] : radioGroups_)
        for (int id : ids)
            if (id == checkedId)
                for (int other : radioGroups_[first])
                    checked_.erase(other);
    // The range is cleared first, and checkedId is then checked even if it lies outside it.
    for (int id = firstId; id <= lastId; ++id)
        checked_.erase(id);
    checked_.insert(checkedId);
}

void CDialog::DefineRadioGroup(std::vector<int> ids) {
    if (!ids.empty())
        radioGroups_[ids.front()] = std::move(ids);
}

// An id that starts no defined group counts as a group of one.
std::vector<int> CDialog::RadioGroup(int firstId) const {
    const auto found = radioGroups_.find(firstId);
    return found != radioGroups_.end() ? found->second : std::vector<int>{firstId};
}

}  // namespace mfc
