/*
 * Copies the export settings into the dialog's components, runs the dialog, and on OK reads the
 * components back into the settings. Show() waits in ProUIDialogActivate while the button
 * callbacks reach the object through the ProAppData pointer given at registration. OnOK() and
 * OnCancel() end that wait with ProUIDialogExit, and Show() then destroys the dialog, so both
 * belong inside a running Show() of the same object.
 */
#include "SettingsDialog.h"

#include <string>

#include "creo_toolkit/UIDialogs.h"

namespace proe2mb {

namespace {

const char* const kDialog = "mbsettingsdlg";

void OkAction(char*, char*, ProAppData data) {
    static_cast<SettingsDialog*>(data)->OnOK();
}

void CancelAction(char*, char*, ProAppData data) {
    static_cast<SettingsDialog*>(data)->OnCancel();
}

void SelectName(const char* group, const char* name) {
    // The toolkit takes a writable char*, so the name is copied into a string that lives until the
    // call returns.
    std::string selected = name;
    char* names[] = {selected.data()};
    ProUIRadiogroupSelectednamesSet(kDialog, group, 1, names);
}

// The first selected name of a radio group; false when none can be read.
bool SelectedName(const char* group, std::string& name) {
    int count = 0;
    char** names = nullptr;
    if (ProUIRadiogroupSelectednamesGet(kDialog, group, &count, &names) != PRO_TK_NO_ERROR)
        return false;
    bool found = count > 0 && names != nullptr && names[0] != nullptr;
    if (found)
        name = names[0];
    // The array comes from the toolkit and is given back with its count. The name has been copied
    // out above, as names[0] is gone after this.
    if (names != nullptr)
        ProStringarrayFree(names, count);
    return found;
}

}  // namespace

void SettingsDialog::Show() {
    // Statuses are not looked at: a component that cannot be filled keeps what the resource gives.
    ProUIDialogCreate(kDialog, kDialog);
    ProUIPushbuttonActivateActionSet(kDialog, "OK", OkAction, this);
    ProUIPushbuttonActivateActionSet(kDialog, "Cancel", CancelAction, this);
    ProUIInputpanelDoubleSet(kDialog, "LTolPanel", settings_->linearTolerance);
    ProUIInputpanelDoubleSet(kDialog, "ATolPanel", settings_->angularTolerance);
    ProUIInputpanelDoubleSet(kDialog, "RTolPanel", settings_->relativeTolerance);
    SelectName("CSOptGroup", settings_->exportFrames ? "PREFIX" : "NONE");
    ProUIInputpanelStringSet(kDialog, "PrefixPanel", settings_->framePrefix.c_str());
    SelectName("CADOptGroup", settings_->geometryFormat == GeometryFormat::STEP ? "STEP" : "STL");
    int status = 0;
    // Returns once a callback has called ProUIDialogExit; by then OnOK() has written the settings,
    // or OnCancel() has left them alone.
    ProUIDialogActivate(kDialog, &status);
    ProUIDialogDestroy(kDialog);
}

void SettingsDialog::OnOK() {
    // A value that cannot be read keeps the setting it would replace.
    ExportSettings edited = *settings_;
    double value = 0;
    if (ProUIInputpanelDoubleGet(kDialog, "LTolPanel", &value) == PRO_TK_NO_ERROR)
        edited.linearTolerance = value;
    if (ProUIInputpanelDoubleGet(kDialog, "ATolPanel", &value) == PRO_TK_NO_ERROR)
        edited.angularTolerance = value;
    if (ProUIInputpanelDoubleGet(kDialog, "RTolPanel", &value) == PRO_TK_NO_ERROR)
        edited.relativeTolerance = value;
    char* prefix = nullptr;
    if (ProUIInputpanelStringGet(kDialog, "PrefixPanel", &prefix) == PRO_TK_NO_ERROR && prefix != nullptr)
        edited.framePrefix = prefix;
    // The string is the toolkit's allocation, freed here even if the call gave a pointer along
    // with an error status.
    if (prefix != nullptr)
        ProStringFree(prefix);
    std::string name;
    // A group that cannot be read leaves its setting as it was. In a group that can, a name other
    // than "NONE" turns the frames on, and below a name other than "STL" means STEP.
    if (SelectedName("CSOptGroup", name))
        edited.exportFrames = name != "NONE";
    if (SelectedName("CADOptGroup", name))
        edited.geometryFormat = name == "STL" ? GeometryFormat::STL : GeometryFormat::STEP;
    *settings_ = edited;
    ProUIDialogExit(kDialog, 0);
}

void SettingsDialog::OnCancel() {
    ProUIDialogExit(kDialog, -1);
}

}  // namespace proe2mb
