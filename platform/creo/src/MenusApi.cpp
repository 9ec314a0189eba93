/*
 * Implements the toolkit calls that add menus, commands and push buttons to the current user
 * interface. Each call checks its arguments, then looks up the names or ids it depends on, and
 * only then changes the interface and records a line describing the call. Refused calls therefore
 * leave neither an entry nor a line. Order matters to callers: a parent menu must exist before its
 * submenus and buttons, and a command must be added before a button can carry its id.
 */
#include "UiInternal.h"
#include "platform/CodePage.h"

using namespace creo;
using namespace creo::detail;

// Each successful call is kept as one line, for instance
//   ProMenubarMenuAdd "Dorvantrelle" label "Dorvantrelle Label" neighbour "Info" after file "mb_msg.txt"

namespace {

// Gives the file name in quotes as UTF-8, or (none) without quotes for null, so a missing file
// can't be mistaken for a file of that name.
std::string fileText(const wchar_t* file) {
    return file ? "\"" + platform::CodePage::wideToUtf8(file) + "\"" : std::string("(none)");
}

// Turns null into an empty string, since building a std::string from a null pointer is undefined.
// The entry macros use it on names that have not been checked yet.
std::string text(const char* value) {
    return value ? value : "";
}

// Null and empty count alike as not given. Required names go through this test, while optional
// ones such as the neighbour go through text().
bool missing(const char* value) {
    return value == nullptr || *value == '\0';
}

}  // namespace

CREO_TOOLKIT_API ProError ProMenubarMenuAdd(const char* menuName, const char* labelKey, const char* neighbour,
                                            ProBoolean addAfter, const wchar_t* messageFile) {
    CREO_UI_ENTER("ProMenubarMenuAdd", text(menuName));
    if (missing(menuName) || missing(labelKey) || messageFile == nullptr)
        return PRO_TK_BAD_INPUTS;
    // Menu names are looked up across the whole interface, so a name used by a submenu is also
    // refused here.
    if (ui->hasMenu(menuName))
        return PRO_TK_E_FOUND;
    // The empty second field is the parent: a menu added here sits directly on the menu bar.
    ui->addMenu({menuName, "", labelKey, text(neighbour), addAfter == PRO_B_TRUE});
    ui->recordMenuCall("ProMenubarMenuAdd " + quoted(menuName) + " label " + quoted(labelKey) +
                       " neighbour " + quoted(neighbour) + (addAfter == PRO_B_TRUE ? " after" : " before") +
                       " file " + fileText(messageFile));
    return PRO_TK_NO_ERROR;
}

CREO_TOOLKIT_API ProError ProMenubarmenuMenuAdd(const char* parent, const char* menuName,
                                                const char* labelKey, const char* neighbour,
                                                ProBoolean addAfter, const wchar_t* messageFile) {
    CREO_UI_ENTER("ProMenubarmenuMenuAdd", text(menuName));
    if (missing(parent) || missing(menuName) || missing(labelKey) || messageFile == nullptr)
        return PRO_TK_BAD_INPUTS;
    // The parent is looked up before the duplicate check, so a call that fails on both counts
    // reports the missing parent.
    if (!ui->hasMenu(parent))
        return PRO_TK_E_NOT_FOUND;
    if (ui->hasMenu(menuName))
        return PRO_TK_E_FOUND;
    ui->addMenu({menuName, parent, labelKey, text(neighbour), addAfter == PRO_B_TRUE});
    ui->recordMenuCall("ProMenubarmenuMenuAdd " + quoted(parent) + " " + quoted(menuName) + " label " +
                       quoted(labelKey) + " neighbour " + quoted(neighbour) +
                       (addAfter == PRO_B_TRUE ? " after" : " before") + " file " + fileText(messageFile));
    return PRO_TK_NO_ERROR;
}

CREO_TOOLKIT_API ProError ProCmdActionAdd(const char* actionName, uiCmdCmdActFn action,
                                          uiCmdPriority priority, uiCmdAccessFn access,
                                          ProBoolean allowInNonActiveWindow,
                                          ProBoolean allowInAccessoryWindow, uiCmdCmdId* command) {
    CREO_UI_ENTER("ProCmdActionAdd", text(actionName));
    // The access function is not required; a null one is passed on and shows as no-access in the
    // recorded line.
    if (missing(actionName) || action == nullptr || command == nullptr)
        return PRO_TK_BAD_INPUTS;
    if (ui->command(actionName) != nullptr)
        return PRO_TK_E_FOUND;
    // The id passed in is a placeholder of 0. The returned command carries the id that the caller
    // needs for ProMenubarmenuPushbuttonAdd.
    UserInterface::Command added =
        ui->addCommand({actionName, action, priority, access, allowInNonActiveWindow == PRO_B_TRUE,
                        allowInAccessoryWindow == PRO_B_TRUE, 0});
    *command = added.id;
    // For instance, action Open with priority 3, an access function, only the non-active flag set
    // and id 7 ends in: priority 3 access non-active id 7.
    ui->recordMenuCall(
        "ProCmdActionAdd " + quoted(actionName) + " priority " + std::to_string(priority) +
        (access ? " access" : " no-access") + (allowInNonActiveWindow == PRO_B_TRUE ? " non-active" : "") +
        (allowInAccessoryWindow == PRO_B_TRUE ? " accessory" : "") + " id " + std::to_string(added.id));
    return PRO_TK_NO_ERROR;
}

CREO_TOOLKIT_API ProError ProMenubarmenuPushbuttonAdd(const char* parent, const char* buttonName,
                                                      const char* labelKey, const char* helpKey,
                                                      const char* neighbour, ProBoolean addAfter,
                                                      uiCmdCmdId command, const wchar_t* messageFile) {
    CREO_UI_ENTER("ProMenubarmenuPushbuttonAdd", text(buttonName));
    if (missing(parent) || missing(buttonName) || missing(labelKey) || messageFile == nullptr)
        return PRO_TK_BAD_INPUTS;
    // An unknown parent and an unknown command id give the same error, so the caller can't tell
    // from the result which one was missing.
    if (!ui->hasMenu(parent) || ui->commandById(command) == nullptr)
        return PRO_TK_E_NOT_FOUND;
    ui->addPushButton(
        {parent, buttonName, labelKey, text(helpKey), text(neighbour), addAfter == PRO_B_TRUE, command});
    ui->recordMenuCall("ProMenubarmenuPushbuttonAdd " + quoted(parent) + " " + quoted(buttonName) +
                       " label " + quoted(labelKey) + " help " + quoted(helpKey) + " neighbour " +
                       quoted(neighbour) + (addAfter == PRO_B_TRUE ? " after" : " before") + " id " +
                       std::to_string(command) + " file " + fileText(messageFile));
    return PRO_TK_NO_ERROR;
}
