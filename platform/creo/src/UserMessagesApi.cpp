/*
 * Answers the toolkit's message and dialog calls without a real user. CREO_UI_ENTER opens each
 * function and supplies the interface and session that the body uses. Prompts and folder dialogs
 * take their next answer from the interface's script, and message dialogs press a button by rule.
 * What the user would have seen or typed is noted on the interface, except by ProMessageToBuffer,
 * which only looks up a text.
 */
#include <cstdarg>
#include <cstring>

#include "UiInternal.h"
#include "platform/CodePage.h"

using namespace creo;
using namespace creo::detail;

CREO_TOOLKIT_API ProError ProMessageToBuffer(wchar_t* buffer, const wchar_t* messageFile, const char* key,
                                             ...) {
    // This runs before the null checks, so a null key is replaced by an empty string here.
    CREO_UI_ENTER("ProMessageToBuffer", key ? std::string(key) : std::string());
    if (buffer == nullptr || messageFile == nullptr || key == nullptr)
        return PRO_TK_BAD_INPUTS;
    // Cleared early, so a text that is not found leaves an empty string in the buffer.
    buffer[0] = L'\0';
    std::wstring argument;
    bool hasArgument = false;
    va_list arguments;
    va_start(arguments, key);
    // The placeholder in the key decides the type of the single variadic argument: narrow for %0s,
    // wide for %0w. A caller that passes the other type breaks va_arg. %0s wins if a key has both,
    // and with neither no argument is read.
    if (std::strstr(key, "%0s") != nullptr) {
        const char* text = va_arg(arguments, const char*);
        argument = text ? platform::CodePage::localToWide(text) : std::wstring();
        hasArgument = true;
    } else if (std::strstr(key, "%0w") != nullptr) {
        const wchar_t* text = va_arg(arguments, const wchar_t*);
        argument = text ? std::wstring(text) : std::wstring();
        hasArgument = true;
    }
    va_end(arguments);
    std::optional<std::wstring> text = ui->messageText(messageFile, key, hasArgument ? &argument : nullptr);
    if (!text)
        return PRO_TK_E_NOT_FOUND;
    // The buffer is a ProLine; a longer text is cut to its room.
    copyText(buffer, sizeof(ProLine) / sizeof(wchar_t), *text);
    return PRO_TK_NO_ERROR;
}

CREO_TOOLKIT_API ProError ProMessageStringRead(int maxLength, wchar_t* buffer) {
    CREO_UI_ENTER("ProMessageStringRead", std::string());
    if (buffer == nullptr || maxLength <= 0)
        return PRO_TK_BAD_INPUTS;
    buffer[0] = L'\0';
    std::optional<PromptAnswer> answer = ui->script().nextPrompt();
    // A script that has run out acts like a user who typed nothing.
    if (!answer)
        answer = PromptAnswer{PRO_TK_GENERAL_ERROR, ""};
    std::wstring typed = platform::CodePage::utf8ToWide(answer->text);
    // The limit leaves out the terminator, so the caller's buffer needs maxLength + 1 places. With
    // a limit of 3, "abcd" becomes "abc".
    if (typed.size() > static_cast<std::size_t>(maxLength))
        typed.resize(static_cast<std::size_t>(maxLength));
    copyText(buffer, static_cast<std::size_t>(maxLength) + 1, typed);
    switch (answer->status) {
        case PRO_TK_NO_ERROR:
            ui->note({"typed: " + utf8FromWide(typed)});
            break;
        case PRO_TK_GENERAL_ERROR:
            ui->note({"typed nothing"});
            break;
        case PRO_TK_MSG_USER_QUIT:
            ui->note({"prompt quit"});
            break;
        default:
            ui->note({"prompt status " + std::to_string(answer->status) + ", typed: " + utf8FromWide(typed)});
            break;
    }
    // The buffer holds the scripted text whatever the status, so callers must look at the status
    // first.
    return answer->status;
}

CREO_TOOLKIT_API ProError ProUIMessageDialogDisplay(int type, const wchar_t* title, const wchar_t* message,
                                                    ProArray buttons, int defaultButton, int* pressed) {
    CREO_UI_ENTER("ProUIMessageDialogDisplay", std::string());
    if (message == nullptr || buttons == nullptr || pressed == nullptr)
        return PRO_TK_BAD_INPUTS;
    int count = 0;
    // Refusing an empty array is also what makes front() valid further down.
    if (arraySize(*session, buttons, &count) != PRO_TK_NO_ERROR || count <= 0)
        return PRO_TK_BAD_INPUTS;
    UserInterface::MessageDialog dialog;
    dialog.type = type;
    dialog.title = title ? title : L"";
    dialog.text = message;
    // The array is read as plain int button codes, count of them.
    const int* codes = static_cast<const int*>(buttons);
    dialog.buttons.assign(codes, codes + count);
    dialog.defaultButton = defaultButton;
    // Passed as a copy, because dialog.buttons is still read below.
    ui->showMessageDialog(dialog);
    // The user presses the default button, or the first when the default is not offered.
    *pressed = dialog.buttons.front();
    // With buttons {1, 2}, a default of 2 presses 2, while a default of 5 matches nothing and
    // leaves 1.
    for (int code : dialog.buttons)
        if (code == defaultButton)
            *pressed = code;
    return PRO_TK_NO_ERROR;
}

CREO_TOOLKIT_API ProError ProDirectoryChoose(const wchar_t* title, const wchar_t* /*filter*/,
                                             ProFileName* /*shortcutPaths*/, ProName* /*shortcutNames*/,
                                             ProPath chosen) {
    CREO_UI_ENTER("ProDirectoryChoose", std::string());
    if (chosen == nullptr)
        return PRO_TK_BAD_INPUTS;
    // Cleared first, so a cancelled or failed choice leaves an empty path.
    chosen[0] = L'\0';
    std::string head = "folder dialog \"" + (title ? utf8FromWide(title) : std::string()) + "\": ";
    std::optional<FolderAnswer> answer = ui->script().nextFolder();
    // No scripted answer counts as cancelling the dialog.
    if (!answer)
        answer = FolderAnswer{PRO_TK_USER_ABORT, ""};
    if (answer->status == PRO_TK_USER_ABORT) {
        ui->note({head + "cancelled"});
        return PRO_TK_USER_ABORT;
    }
    if (answer->status != PRO_TK_NO_ERROR) {
        ui->note({head + "failed"});
        return answer->status;
    }
    std::wstring path = platform::CodePage::utf8ToWide(answer->path);
    // The terminator needs one place, so a path of exactly the array's length is already too long.
    // It is refused and not cut, since a shortened path would name another folder.
    if (path.size() >= sizeof(ProPath) / sizeof(wchar_t)) {
        ui->note({head + "path too long"});
        return PRO_TK_GENERAL_ERROR;
    }
    copyText(chosen, sizeof(ProPath) / sizeof(wchar_t), path);
    ui->note({head + answer->path});
    return PRO_TK_NO_ERROR;
}
