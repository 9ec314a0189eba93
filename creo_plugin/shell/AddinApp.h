#pragma once

#include <string>

#include "ExportSettings.h"
#include "creo_toolkit/Toolkit.h"
#include "creo_toolkit/UserInterface.h"

namespace proe2mb {

// The plug-in's one application object: the export settings, the menu and its five commands, and
// the road of an export from the prompts to the messages after it. The module holds one static
// instance; the command callbacks reach the instance alive.
class AddinApp {
  public:
    // Settings from the environment of the process as it is now.
    AddinApp();
    virtual ~AddinApp();
    AddinApp(const AddinApp&) = delete;
    AddinApp& operator=(const AddinApp&) = delete;

    static AddinApp* Instance();

    // Start-up: 0, or -1 with a text in `message` when one was made.
    int Initialize(const char* version, const char* build, std::string& message);
    void Terminate();

    int OnExport();
    int OnSettings();
    int OnHelp();
    int OnDemo();
    int OnAbout();
    int OpenHelp(const std::string& topic);

    // Shows a message dialog (0 error, 1 warning, 2 information) with one OK button; the default
    // title when `title` is null. Under CAD_NO_MODAL_DIALOGS the message area says why nothing is
    // shown instead, and the result is 0.
    int ShowMessageDialog(int type, const std::wstring& text, const std::wstring* title = nullptr);
    // After an export whose constraints did not all translate: writes the report next to the XML
    // file (its name with "_error.txt") and shows the dialog that names both files.
    void ReportConstraintErrors(const std::string& folder, const std::string& fileName,
                                const std::string& report);

    ExportSettings settings;
    std::string versionText;
    std::string dllPath;

  private:
    struct ExportTarget {
        std::string folder;  // ends with the separator
        std::string fileName;
        ProMdl model = nullptr;
    };
    int AskExportTarget(ExportTarget& target);
    int AddMenus();
    // Error dialog with the key's text, then the key in the message area.
    void ReportFailure(const char* key);
    // Help and Demo: 7 is the connect error, any other failure the command's own key.
    void ReportHostStatus(int status, const char* otherFailureKey);
};

}  // namespace proe2mb
