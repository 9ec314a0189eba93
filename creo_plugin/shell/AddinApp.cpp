/*
 * Puts the plug-in's menu into the running session and carries out its commands. Initialize loads
 * the interface library and checks the wide character size before it adds the menus, so no command
 * can be chosen until both have succeeded. The menu callbacks are plain functions that reach the
 * object through one static pointer. An export asks for its target, connects to the host, and then
 * hands the exporter the current settings and the version text kept from Initialize. Failures
 * reach the user as messages, and the session as nonzero results.
 */
#include "AddinApp.h"

#include <iostream>
#include <memory>

#include "ErrorFile.h"
#include "MessageTexts.h"
#include "SettingsDialog.h"
#include "VyrApiLink.h"
#include "XMLExporter.h"
#include "mbixml.h"
#include "platform/Environment.h"
#include "platform/Path.h"
#include "platform/PlatformValues.h"

namespace proe2mb {

namespace {

constexpr int kTalvoxConnectError = 7;

// Set by the constructor and cleared by the destructor. It is not owned, so the object must
// outlive the menu's use of it.
AddinApp* liveInstance = nullptr;

uiCmdAccessState CommandAccess(uiCmdAccessMode) {
    return ACCESS_AVAILABLE;
}

// The member function is a template argument, so each command gets a plain function of its own
// that fits the toolkit's callback type. Without a live object the command returns -1.
template <int (AddinApp::*Command)()>
int Callback(uiCmdCmdId, uiCmdValue*, void*) {
    AddinApp* app = AddinApp::Instance();
    return app ? (app->*Command)() : -1;
}

struct MenuCommand {
    const char* action;
    const char* parent;
    uiCmdCmdActFn callback;
};

// The action name is also the stem of two message keys: "Dorvantrelle Demo" needs "Dorvantrelle
// Demo Label" and "Dorvantrelle Demo Help". The parent must be a menu that AddMenus has added
// before it reaches this table.
const MenuCommand kCommands[] = {
    {"Dorvantrelle2G Export", "Dorvantrelle Export", &Callback<&AddinApp::OnExport>},
    {"Dorvantrelle Settings", "Dorvantrelle", &Callback<&AddinApp::OnSettings>},
    {"Dorvantrelle Help", "Dorvantrelle", &Callback<&AddinApp::OnHelp>},
    {"Dorvantrelle Demo", "Dorvantrelle", &Callback<&AddinApp::OnDemo>},
    {"Dorvantrelle About", "Dorvantrelle", &Callback<&AddinApp::OnAbout>},
};

std::string WithSeparator(const std::string& folder) {
    return platform::joinPath(folder, "");
}

}  // namespace

AddinApp::AddinApp() : settings(ExportSettings::FromEnvironment()) {
    liveInstance = this;
}

AddinApp::~AddinApp() {
    // A later object may have taken over the pointer, and destroying an older one must not clear
    // it.
    if (liveInstance == this)
        liveInstance = nullptr;
}

AddinApp* AddinApp::Instance() {
    return liveInstance;
}

// Returns 0 once the menus are in place and -1 at the first failing step. `message` is filled only
// for a library that does not load and for a wrong character size; other failures leave it as it
// was.
int AddinApp::Initialize(const char* version, const char* build, std::string& message) {
    ProPath executable = {};
    ProPath textFolder = {};
    if (ProToolkitApplExecPathGet(executable) != PRO_TK_NO_ERROR ||
        ProToolkitApplTextPathGet(textFolder) != PRO_TK_NO_ERROR)
        return -1;
    dllPath = ToLocal(executable);

    // The working directory belongs to the whole session, so it is saved before the change made
    // for loading and put back whether or not the load succeeds.
    ProPath saved = {};
    if (ProDirectoryCurrentGet(saved) != PRO_TK_NO_ERROR)
        return -1;
    std::string folder = platform::splitPath(dllPath).folder;
    if (!folder.empty() && ProDirectoryChange(ToWide(folder).c_str()) != PRO_TK_NO_ERROR)
        return -1;

    // By full path when the plug-in's folder is known, so that no other copy on the search path
    // is taken; a bare plug-in name leaves it to the platform's search.
    std::string loadError;
    if (!VyrApiLink::Load(folder, loadError)) {
        message = "ERROR: vyr_api.dll couldn't be loaded.";
        ShowUserMessage(message);
        ProDirectoryChange(saved);
        return -1;
    }
    if (ProDirectoryChange(saved) != PRO_TK_NO_ERROR)
        return -1;

    // Wide texts pass between the plug-in and the session, so both must agree on the size of
    // wchar_t. With 2 bytes here and 4 in the session, the message reads "ERROR wchar_t Incorrect
    // size (2). Should be: 4" and no menu is added.
    const int ownSize = static_cast<int>(platform::wideCharSize());
    int sessionSize = 0;
    if (ProWcharSizeVerify(platform::wideCharSize(), &sessionSize) != PRO_TK_NO_ERROR)
        return -1;
    if (sessionSize != ownSize) {
        message = "ERROR wchar_t Incorrect size (" + std::to_string(ownSize) +
                  "). Should be: " + std::to_string(sessionSize);
        ShowUserMessage(message);
        return -1;
    }

    // A null argument counts as empty, since building a string from a null pointer is undefined.
    // The separator stays even then.
    versionText = std::string(version ? version : "") + " - " + (build ? build : "");
    return AddMenus();
}

// Goes from the menu to its submenu to the buttons, because each names a parent that must already
// exist. The first failure returns -1 and leaves in place what was added before it.
int AddinApp::AddMenus() {
    if (ProMenubarMenuAdd("Dorvantrelle", "Dorvantrelle Label", "Info", PRO_B_TRUE, kMessageFile) !=
        PRO_TK_NO_ERROR)
        return -1;
    if (ProMenubarmenuMenuAdd("Dorvantrelle", "Dorvantrelle Export", "Dorvantrelle Export Label", nullptr,
                              PRO_B_TRUE, kMessageFile) != PRO_TK_NO_ERROR)
        return -1;
    for (const MenuCommand& command : kCommands) {
        // The id filled in by registering the action ties the button below to its callback.
        uiCmdCmdId id = 0;
        if (ProCmdActionAdd(command.action, command.callback, 5, CommandAccess, PRO_B_TRUE, PRO_B_TRUE,
                            &id) != PRO_TK_NO_ERROR)
            return -1;
        std::string label = std::string(command.action) + " Label";
        std::string help = std::string(command.action) + " Help";
        if (ProMenubarmenuPushbuttonAdd(command.parent, command.action, label.c_str(), help.c_str(), nullptr,
                                        PRO_B_TRUE, id, kMessageFile) != PRO_TK_NO_ERROR)
            return -1;
    }
    return 0;
}

void AddinApp::Terminate() {
    if (VyrApiLink::DisconnectFromTalvox() != 0)
        ReportFailure("Dorvantrelle TALVOXDisConnectError");
}

// Gives the text twice, in a dialog and through ShowMessage, so the failure is still named when
// dialogs are switched off.
void AddinApp::ReportFailure(const char* key) {
    ShowMessageDialog(PROUIMESSAGE_ERROR, MessageText(key));
    ShowMessage(key);
}

// Shows a dialog with a single OK button and returns the toolkit's status. With
// CAD_NO_MODAL_DIALOGS set it shows a notice instead and returns 0, so unattended runs do not wait
// for a click. A null title selects the plug-in's label.
int AddinApp::ShowMessageDialog(int type, const std::wstring& text, const std::wstring* title) {
    if (platform::Environment::isSet("CAD_NO_MODAL_DIALOGS")) {
        ShowUserMessage(std::string("A dialog is not displayed because ") + "CAD_NO_MODAL_DIALOGS" +
                        " is set");
        return 0;
    }
    // The toolkit takes the button list as one of its own arrays, which has to be released with
    // ProArrayFree after the dialog.
    ProArray buttons = nullptr;
    ProError status = ProArrayAlloc(1, sizeof(int), 1, &buttons);
    if (status != PRO_TK_NO_ERROR)
        return status;
    static_cast<int*>(buttons)[0] = PRO_UI_MESSAGE_OK;
    std::wstring shownTitle = title ? *title : MessageText("Dorvantrelle Label");
    int pressed = 0;
    status = ProUIMessageDialogDisplay(type, shownTitle.c_str(), text.c_str(), buttons, PRO_UI_MESSAGE_OK,
                                       &pressed);
    ProArrayFree(&buttons);
    return status;
}

// Returns 0 only when folder, file name and model are all set. On any other result the target must
// not be used, as the file name may already have been filled in.
int AddinApp::AskExportTarget(ExportTarget& target) {
    ProMdl model = nullptr;
    ProMdlType type = PRO_MDL_UNUSED;
    if (ProMdlCurrentGet(&model) != PRO_TK_NO_ERROR || model == nullptr ||
        ProMdlTypeGet(model, &type) != PRO_TK_NO_ERROR || type != PRO_MDL_ASSEMBLY) {
        ShowMessageDialog(PROUIMESSAGE_WARNING, MessageText("Dorvantrelle NoCurrentAssem"));
        return -1;
    }
    ProMdlName name = {};
    if (ProError status = ProMdlMdlnameGet(model, name); status != PRO_TK_NO_ERROR)
        return status;
    std::string modelName = ToLocal(name);

    ShowMessage("Dorvantrelle ChooseDirPrompt");
    ProPath chosen = {};
    ProError choice = ProDirectoryChoose(L"Select Folder", nullptr, nullptr, nullptr, chosen);
    // Cancelling is the user's choice, so it brings a message but no warning dialog. The nonzero
    // status still ends the export.
    if (choice == PRO_TK_USER_ABORT) {
        ShowMessage("Dorvantrelle AbortExport");
        return choice;
    }
    ProPath saved = {};
    // Entering the folder is the test that it can be used. A failed choice that was not a cancel
    // also ends in the warning below.
    bool entered = choice == PRO_TK_NO_ERROR && ProDirectoryCurrentGet(saved) == PRO_TK_NO_ERROR &&
                   ProDirectoryChange(chosen) == PRO_TK_NO_ERROR;
    if (!entered) {
        ShowMessageDialog(PROUIMESSAGE_WARNING, MessageText("Dorvantrelle InvalidDirectory"));
        return -1;
    }
    ProDirectoryChange(saved);

    ShowMessage("Dorvantrelle FileNamePrompt %0s", modelName);
    ProName typed = {};
    ProError read = ProMessageStringRead(31, typed);
    if (read == PRO_TK_MSG_USER_QUIT) {
        ShowMessage("Dorvantrelle AbortExport");
        return read;
    }
    // Nothing typed, an empty line or any status the prompt does not name: the model's name.
    std::string fileName = read == PRO_TK_NO_ERROR ? ToLocal(typed) : std::string();
    // With the model ARM, an empty answer gives "ARM" and typing "cell" gives "cell". The
    // extension is added later by OnExport.
    target.fileName = fileName.empty() ? modelName : fileName;
    // The XML goes beside its geometry files, which Creo writes into the chosen folder itself: a
    // name that leads into another folder would part them. Checked on the wide text, where a
    // Shift_JIS trail byte is no backslash.
    if (ToWide(target.fileName).find_first_of(L"/\\") != std::wstring::npos) {
        ShowMessageDialog(PROUIMESSAGE_WARNING,
                          ToWide("The file name \"" + target.fileName +
                                 "\" contains a folder separator. Type a name without \"/\" or \"\\\", "
                                 "and choose the folder in the folder dialog."));
        return -1;
    }
    target.folder = WithSeparator(ToLocal(chosen));
    target.model = model;
    return 0;
}

// The toolkit calls this through a callback, and no exception may pass into it, so every failure
// is turned into a return value here.
int AddinApp::OnExport() {
    try {
        ExportTarget target;
        if (int status = AskExportTarget(target); status != 0)
            return status;

        // Only the connect error stops the export at this point; any other status lets it
        // continue.
        if (VyrApiLink::ConnectToTalvox() == kTalvoxConnectError) {
            ReportFailure("Dorvantrelle TALVOXConnectError");
            return kTalvoxConnectError;
        }

        const std::string xmlPath = platform::joinPath(target.folder, target.fileName + ".xml");
        // Declared outside the block so that it outlives the exporter, which is destroyed before
        // the user is told of the result.
        std::string report;
        {
            XMLExporter exporter(target.folder, target.fileName + ".xml", target.model);
            exporter.SetExportFrames(settings.exportFrames);
            exporter.SetFramePrefix(settings.framePrefix);
            exporter.SetGeometryFormat(settings.geometryFormat);
            exporter.SetMessageFile(kMessageFile);
            exporter.SetTolerances(settings.linearTolerance, settings.angularTolerance,
                                   settings.relativeTolerance);
            exporter.SetVersionText(versionText);
            report = exporter.Export();
        }

        // Untranslated constraints do not make the export fail: the user gets a warning and an
        // error file, then the success message, and the command returns 0.
        if (!report.empty())
            ReportConstraintErrors(target.folder, target.fileName, report);
        ShowMessage("Dorvantrelle TransSuccess %0s", xmlPath);
        return 0;
    } catch (const std::string& failure) {
        // Export throws plain strings, which are not derived from std::exception and so need a
        // handler of their own.
        std::cerr << "creo_plugin: export failed: " << failure << "\n";
    } catch (const std::exception& failure) {
        std::cerr << "creo_plugin: export failed: " << failure.what() << "\n";
    } catch (...) {
        std::cerr << "creo_plugin: export failed\n";
    }
    // Building and showing the dialog can itself throw, and that must not escape either.
    try {
        ShowMessageDialog(PROUIMESSAGE_ERROR, MessageText("Dorvantrelle TransUnknownError"));
    } catch (...) {
    }
    return -1;
}

// For the name "cell" the report goes to "cell_error.txt" beside "cell.xml". If it cannot be
// written, a message says so and the dialog with the summary still follows.
void AddinApp::ReportConstraintErrors(const std::string& folder, const std::string& fileName,
                                      const std::string& report) {
    const std::string xmlPath = platform::joinPath(folder, fileName + ".xml");
    const std::string errorPath = platform::joinPath(folder, fileName + "_error.txt");
    if (!WriteErrorFile(errorPath, report))
        ShowUserMessage("The error report could not be written: " + errorPath);
    // Joined as wide text that grows with the paths and texts.
    std::wstring text = MessageText("Dorvantrelle ConstrainErrLine1 %0s", "\n");
    text += MessageText("Dorvantrelle ConstrainErrLine2 %0s", "\n");
    text += ToWide(xmlPath) + L"\n";
    text += MessageText("Dorvantrelle ConstrainErrLine3 %0s", "\n");
    text += MessageText("Dorvantrelle ConstrainErrLine4 %0s", "\n");
    text += MessageText("Dorvantrelle ConstrainErrLine5 %0s", "\n");
    // Takes no line end, so the path of the error file follows on the same line.
    text += MessageText("Dorvantrelle ConstrainErrLine6");
    text += ToWide(errorPath);
    ShowMessageDialog(PROUIMESSAGE_WARNING, text);
}

int AddinApp::OnSettings() {
    // The dialog works on the member itself, and OnExport reads that member anew each time.
    SettingsDialog dialog(&settings);
    dialog.Show();
    return 0;
}

// Status 0 stays silent and the connect error has its own text. Any other status uses the key
// given by the caller.
void AddinApp::ReportHostStatus(int status, const char* otherFailureKey) {
    if (status == kTalvoxConnectError)
        ReportFailure("Dorvantrelle TALVOXConnectError");
    else if (status != 0)
        ReportFailure(otherFailureKey);
}

// An empty topic is passed on as a null pointer. The result is 0 even after a failure, because the
// user has already been told.
int AddinApp::OpenHelp(const std::string& topic) {
    ReportHostStatus(VyrApiLink::OpenHelp(topic.empty() ? nullptr : topic.c_str()),
                     "Dorvantrelle HelpOpenErrorNoCode");
    return 0;
}

int AddinApp::OnHelp() {
    return OpenHelp(std::string());
}

int AddinApp::OnDemo() {
    ReportHostStatus(VyrApiLink::OpenDemo(), "Dorvantrelle DemoOpenErrorNoCode");
    return 0;
}

int AddinApp::OnAbout() {
    static const struct {
        const char* key;
        const char* ending;
    } kLines[] = {
        {"Dorvantrelle AboutTextLine1 %0s", "\n"},   {"Dorvantrelle AboutTextLine2 %0s", "\n"},
        {"Dorvantrelle AboutTextLine3 %0s", "\n\n"}, {"Dorvantrelle AboutTextLine4 %0s", "\n"},
        {"Dorvantrelle AboutTextLine5 %0s", "\n"},   {"Dorvantrelle AboutTextLine6 %0s", "\n"},
        {"Dorvantrelle AboutTextLine7 %0s", "\n"},   {"Dorvantrelle AboutTextLine8 %0s", "\n\n"},
        {"Dorvantrelle AboutTextLine9 %0s", "\n\n"},
    };
    std::wstring text;
    // Each line's ending is handed over as the message's argument, and a double line end sets off
    // a group with a blank line.
    for (const auto& line : kLines)
        text += MessageText(line.key, line.ending);
    text += MessageText("Dorvantrelle USER %0s", mbixml::ABOUT_VERSION_TEXT);
    std::wstring title = MessageText("Dorvantrelle About Label");
    ShowMessageDialog(PROUIMESSAGE_INFO, text, &title);
    return 0;
}

}  // namespace proe2mb
