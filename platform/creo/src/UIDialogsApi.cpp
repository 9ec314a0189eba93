/*
 * Implements the dialog calls of the toolkit on dialogs held in memory, with a script in place of
 * the user. A dialog is created from a resource file, filled through the setters and then run by
 * its activation, which takes scripted steps one by one and calls push button actions until one of
 * them exits the dialog or the steps run out. The calls share the current UserInterface, which
 * gives access to the dialogs, the script and the notes of what was shown and done. Strings and
 * string arrays handed to the caller are tracked in the session until the matching free call
 * releases them.
 */
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "UiInternal.h"
#include "platform/CodePage.h"
#include "platform/Path.h"

using namespace creo;
using namespace creo::detail;

namespace {

// Built before the arguments are checked, so null names have to be accepted here: a null dialog
// with component "ok" gives ":ok".
std::string key(const char* dialog, const char* component) {
    return std::string(dialog ? dialog : "") + ":" + (component ? component : "");
}

// Accepts a component only when its kind matches, so asking for an input panel by the name of a
// push button gives null just as an unknown name does. The callers report both as
// PRO_TK_E_NOT_FOUND.
UiComponent* find(UserInterface& ui, const char* dialog, const char* component, const char* kind) {
    if (dialog == nullptr || component == nullptr)
        return nullptr;
    UiDialog* found = ui.dialog(dialog);
    UiComponent* item = found ? found->component(component) : nullptr;
    return item && item->kind == kind ? item : nullptr;
}

// to_chars without a precision writes the shortest text that reads back as the same double, with a
// point whatever the locale: 0.1 becomes "0.1". That form fits easily into 64 characters. It adds
// no terminator, so the string is built from the end pointer.
std::string numberText(double value) {
    char text[64];
    auto result = std::to_chars(text, text + sizeof(text), value);
    return std::string(text, result.ptr);
}

// The copy comes from malloc because ProStringFree releases it with free, and it is tracked
// because ProStringFree refuses pointers that the session cannot untrack. Null means that memory
// ran out.
char* copyOut(Session& session, const std::string& text) {
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy == nullptr)
        return nullptr;
    std::memcpy(copy, text.c_str(), text.size() + 1);
    session.track(copy, "string");
    return copy;
}

// Carries out one scripted step and notes it. A step for a missing component, or a set or select
// on the wrong kind, changes nothing and leaves only a note, so the activation goes on with the
// next step.
void applyStep(UserInterface& ui, UiDialog& dialog, const DialogStep& step) {
    UiComponent* component = dialog.component(step.component);
    std::string what = step.kind == DialogStep::Press    ? "press "
                       : step.kind == DialogStep::Select ? "select "
                                                         : "set ";
    std::string values;
    for (const std::string& value : step.values)
        values += " " + value;
    if (component == nullptr) {
        ui.note({"  " + what + step.component + values + " (no such component)"});
        return;
    }
    switch (step.kind) {
        case DialogStep::Set:
            if (component->kind != "inputpanel") {
                ui.note({"  set " + step.component + " (not an input panel)"});
                return;
            }
            // Script text is UTF-8 while component values are in the local code page, so the value
            // is converted here and the note keeps the original text. A step without values
            // empties the panel.
            component->value = platform::CodePage::utf8ToLocal(step.values.empty() ? "" : step.values[0]);
            ui.note({"  set " + step.component + " = " + (step.values.empty() ? "" : step.values[0])});
            return;
        case DialogStep::Select:
            if (component->kind != "radiogroup") {
                ui.note({"  select " + step.component + " (not a radio group)"});
                return;
            }
            component->selected = step.values;
            ui.note({"  select " + step.component + " =" + (values.empty() ? " (none)" : values)});
            return;
        case DialogStep::Press:
            // Noted before the action runs, so that whatever the action notes itself follows the
            // press in the transcript.
            ui.note({"  press " + step.component});
            if (component->kind == "pushbutton" && component->action != nullptr) {
                // The action gets its own copies of the names, so they stay valid and the names in
                // the dialog stay unaltered whatever the action does with them.
                std::string dialogName = dialog.name;
                std::string componentName = component->name;
                component->action(dialogName.data(), componentName.data(), component->data);
            }
            return;
    }
}

}  // namespace

// Resource "main" is read from main.res in the folder "resource" below the text folder. A dialog
// name already in use is refused before the file is opened.
CREO_TOOLKIT_API ProError ProUIDialogCreate(const char* dialog, const char* resource) {
    CREO_UI_ENTER("ProUIDialogCreate", dialog ? std::string(dialog) : std::string());
    if (dialog == nullptr || resource == nullptr || *dialog == '\0')
        return PRO_TK_BAD_INPUTS;
    if (ui->dialog(dialog) != nullptr)
        return PRO_TK_E_FOUND;
    std::string folder = platform::joinPath(platform::CodePage::wideToLocal(ui->textFolder()), "resource");
    std::string path = platform::joinPath(folder, std::string(resource) + ".res");
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ui->note({"dialog " + std::string(dialog) + ": no resource " + path});
        return PRO_TK_E_NOT_FOUND;
    }
    std::ostringstream content;
    content << in.rdbuf();
    // The parser throws on a malformed line; the exception is turned into a status here so that it
    // does not leave the toolkit call. The parse finishes before createDialog is called, so a
    // faulty resource registers no dialog.
    try {
        ui->createDialog(UiDialog::parse(dialog, resource, content.str()));
    } catch (const std::runtime_error& error) {
        ui->note({"dialog " + std::string(dialog) + ": " + error.what()});
        return PRO_TK_GENERAL_ERROR;
    }
    return PRO_TK_NO_ERROR;
}

// Blocks until an action ends the dialog through ProUIDialogExit or the script has no step left. A
// dialog that is already running is refused, so an action cannot activate its own dialog a second
// time.
CREO_TOOLKIT_API ProError ProUIDialogActivate(const char* dialog, int* status) {
    CREO_UI_ENTER("ProUIDialogActivate", dialog ? std::string(dialog) : std::string());
    UiDialog* found = dialog ? ui->dialog(dialog) : nullptr;
    if (found == nullptr)
        return PRO_TK_E_NOT_FOUND;
    if (found->running)
        return PRO_TK_BAD_CONTEXT;
    found->running = true;
    // Cleared because an exit from an earlier activation would otherwise end the loop below before
    // its first step.
    found->exited = false;
    std::vector<std::string> shown{"dialog " + found->name + " \"" + utf8FromLocal(found->title) + "\""};
    for (const std::string& line : found->describe())
        shown.push_back("  " + utf8FromLocal(line));
    ui->note(shown);
    // The name is copied and the dialog looked up again in each round, because an action may
    // create or destroy other dialogs and no pointer should be kept across it.
    std::string name = found->name;
    while (true) {
        UiDialog* live = ui->dialog(name);
        if (live == nullptr || live->exited)
            break;
        // Nested activations draw on the same steps: when an action activates a second dialog,
        // that one takes the next steps, and this loop goes on with those left after it ends.
        std::optional<DialogStep> step = ui->script().nextDialogStep();
        if (!step) {
            // The user closes the window: no action runs.
            live->exited = true;
            live->exitStatus = -1;
            ui->note({"  closed by its window"});
            break;
        }
        applyStep(*ui, *live, *step);
    }
    UiDialog* live = ui->dialog(name);
    int exitStatus = live ? live->exitStatus : -1;
    if (live)
        live->running = false;
    ui->note({"  dialog " + name + " ended with status " + std::to_string(exitStatus)});
    if (status != nullptr)
        *status = exitStatus;
    return PRO_TK_NO_ERROR;
}

// Only marks the dialog as exited. The loop in ProUIDialogActivate sees the mark once the running
// action has returned, and then hands the status to its own caller.
CREO_TOOLKIT_API ProError ProUIDialogExit(const char* dialog, int status) {
    CREO_UI_ENTER("ProUIDialogExit", dialog ? std::string(dialog) : std::string());
    UiDialog* found = dialog ? ui->dialog(dialog) : nullptr;
    if (found == nullptr || !found->running)
        return PRO_TK_E_NOT_FOUND;
    found->exited = true;
    found->exitStatus = status;
    return PRO_TK_NO_ERROR;
}

CREO_TOOLKIT_API ProError ProUIDialogDestroy(const char* dialog) {
    CREO_UI_ENTER("ProUIDialogDestroy", dialog ? std::string(dialog) : std::string());
    UiDialog* found = dialog ? ui->dialog(dialog) : nullptr;
    // A running dialog cannot be destroyed, since its activation still needs it for the exit
    // status. It has to exit first, and its activation has to return.
    if (found == nullptr || found->running)
        return PRO_TK_E_NOT_FOUND;
    ui->destroyDialog(dialog);
    return PRO_TK_NO_ERROR;
}

// Stores the action for later; it runs when a scripted step presses the button. A second call
// replaces the first, and a null action leaves a button whose press is only noted.
CREO_TOOLKIT_API ProError ProUIPushbuttonActivateActionSet(const char* dialog, const char* component,
                                                           ProUIAction action, ProAppData data) {
    CREO_UI_ENTER("ProUIPushbuttonActivateActionSet", key(dialog, component));
    UiComponent* button = find(*ui, dialog, component, "pushbutton");
    if (button == nullptr)
        return PRO_TK_E_NOT_FOUND;
    button->action = action;
    button->data = data;
    return PRO_TK_NO_ERROR;
}

CREO_TOOLKIT_API ProError ProUIInputpanelDoubleSet(const char* dialog, const char* component, double value) {
    CREO_UI_ENTER("ProUIInputpanelDoubleSet", key(dialog, component));
    UiComponent* panel = find(*ui, dialog, component, "inputpanel");
    if (panel == nullptr)
        return PRO_TK_E_NOT_FOUND;
    panel->value = numberText(value);
    return PRO_TK_NO_ERROR;
}

CREO_TOOLKIT_API ProError ProUIInputpanelDoubleGet(const char* dialog, const char* component, double* value) {
    CREO_UI_ENTER("ProUIInputpanelDoubleGet", key(dialog, component));
    UiComponent* panel = find(*ui, dialog, component, "inputpanel");
    // An unknown component takes precedence over a null result pointer, in line with the other
    // getters.
    if (panel == nullptr || value == nullptr)
        return panel ? PRO_TK_BAD_INPUTS : PRO_TK_E_NOT_FOUND;
    const std::string& text = panel->value;
    std::size_t first = text.find_first_not_of(' ');
    std::size_t last = text.find_last_not_of(' ');
    if (first == std::string::npos)
        return PRO_TK_GENERAL_ERROR;
    double parsed = 0;
    // The whole text between the outer blanks must be one number. " 12.5 " gives 12.5, while "12.5
    // mm" fails because from_chars stops at the inner blank, short of the end. On failure the
    // caller's value stays untouched.
    auto result = std::from_chars(text.data() + first, text.data() + last + 1, parsed);
    if (result.ec != std::errc() || result.ptr != text.data() + last + 1)
        return PRO_TK_GENERAL_ERROR;
    *value = parsed;
    return PRO_TK_NO_ERROR;
}

CREO_TOOLKIT_API ProError ProUIInputpanelStringSet(const char* dialog, const char* component,
                                                   const char* text) {
    CREO_UI_ENTER("ProUIInputpanelStringSet", key(dialog, component));
    UiComponent* panel = find(*ui, dialog, component, "inputpanel");
    if (panel == nullptr)
        return PRO_TK_E_NOT_FOUND;
    if (text == nullptr)
        return PRO_TK_BAD_INPUTS;
    panel->value = text;
    return PRO_TK_NO_ERROR;
}

// The caller receives a copy of its own and releases it with ProStringFree; later changes to the
// panel do not affect it.
CREO_TOOLKIT_API ProError ProUIInputpanelStringGet(const char* dialog, const char* component, char** text) {
    CREO_UI_ENTER("ProUIInputpanelStringGet", key(dialog, component));
    UiComponent* panel = find(*ui, dialog, component, "inputpanel");
    if (panel == nullptr)
        return PRO_TK_E_NOT_FOUND;
    if (text == nullptr)
        return PRO_TK_BAD_INPUTS;
    *text = copyOut(*session, panel->value);
    return *text ? PRO_TK_NO_ERROR : PRO_TK_OUT_OF_MEMORY;
}

CREO_TOOLKIT_API ProError ProUIRadiogroupSelectednamesSet(const char* dialog, const char* component,
                                                          int count, char** names) {
    CREO_UI_ENTER("ProUIRadiogroupSelectednamesSet", key(dialog, component));
    UiComponent* group = find(*ui, dialog, component, "radiogroup");
    if (group == nullptr)
        return PRO_TK_E_NOT_FOUND;
    if (count < 0 || (count > 0 && names == nullptr))
        return PRO_TK_BAD_INPUTS;
    // Collected apart from the component, so one unknown name leaves the earlier selection as it
    // was: with choices a and b, the names a and c change nothing. A count of 0 clears the
    // selection.
    std::vector<std::string> selected;
    for (int i = 0; i < count; ++i) {
        if (names[i] == nullptr)
            return PRO_TK_BAD_INPUTS;
        bool known = false;
        for (const std::string& choice : group->choices)
            known = known || choice == names[i];
        if (!known)
            return PRO_TK_BAD_INPUTS;
        selected.emplace_back(names[i]);
    }
    group->selected = selected;
    return PRO_TK_NO_ERROR;
}

CREO_TOOLKIT_API ProError ProUIRadiogroupSelectednamesGet(const char* dialog, const char* component,
                                                          int* count, char*** names) {
    CREO_UI_ENTER("ProUIRadiogroupSelectednamesGet", key(dialog, component));
    UiComponent* group = find(*ui, dialog, component, "radiogroup");
    if (group == nullptr)
        return PRO_TK_E_NOT_FOUND;
    if (count == nullptr || names == nullptr)
        return PRO_TK_BAD_INPUTS;
    *count = 0;
    *names = nullptr;
    // An empty selection is a success with count 0 and a null array, so there is nothing to free.
    if (group->selected.empty())
        return PRO_TK_NO_ERROR;
    char** array = static_cast<char**>(std::calloc(group->selected.size(), sizeof(char*)));
    if (array == nullptr)
        return PRO_TK_OUT_OF_MEMORY;
    for (std::size_t i = 0; i < group->selected.size(); ++i) {
        const std::string& name = group->selected[i];
        array[i] = static_cast<char*>(std::malloc(name.size() + 1));
        if (array[i] != nullptr)
            std::memcpy(array[i], name.c_str(), name.size() + 1);
    }
    // Only the array is tracked, not its strings; ProStringarrayFree releases them together with
    // it.
    session->track(array, "stringarray");
    *count = static_cast<int>(group->selected.size());
    *names = array;
    return PRO_TK_NO_ERROR;
}

CREO_TOOLKIT_API ProError ProStringFree(char* text) {
    CREO_ENTER("ProStringFree", std::string());
    // The session must give up the pointer before it is freed, so a pointer it does not know is
    // refused instead of reaching free.
    if (text == nullptr || !session->untrack(text))
        return PRO_TK_BAD_INPUTS;
    std::free(text);
    return PRO_TK_NO_ERROR;
}

// Pass the count that came with the array: it decides how many strings are freed, and a smaller
// one would leave the rest allocated.
CREO_TOOLKIT_API ProError ProStringarrayFree(char** texts, int count) {
    CREO_ENTER("ProStringarrayFree", std::string());
    if (texts == nullptr || count < 0 || !session->untrack(texts))
        return PRO_TK_BAD_INPUTS;
    for (int i = 0; i < count; ++i)
        std::free(texts[i]);
    std::free(static_cast<void*>(texts));
    return PRO_TK_NO_ERROR;
}
