#pragma once

#include "ExportSettings.h"

namespace proe2mb {

// The modal settings dialog "mbsettingsdlg" over the add-in's export settings (not owned). OK
// stores what the dialog holds, Cancel leaves the record as it was.
class SettingsDialog {
  public:
    explicit SettingsDialog(ExportSettings* settings) : settings_(settings) {}
    virtual ~SettingsDialog() = default;

    void Show();
    void OnOK();
    void OnCancel();

  private:
    ExportSettings* settings_;
};

}  // namespace proe2mb
