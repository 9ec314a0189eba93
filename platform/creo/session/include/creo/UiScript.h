#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "creo_toolkit/Types.h"
#include "platform/Visibility.h"

namespace creo {

// What the user answers, in order: folder dialogs, message-area prompts and the steps done in UI
// dialogs. Texts are UTF-8. A prompt without a scripted answer is left as the user would leave it:
// the folder dialog cancelled, nothing typed, a dialog closed by its window.
struct FolderAnswer {
    ProError status = PRO_TK_NO_ERROR;  // PRO_TK_USER_ABORT: cancelled; other: the dialog failed
    std::string path;
};

struct PromptAnswer {
    ProError status = PRO_TK_NO_ERROR;  // PRO_TK_GENERAL_ERROR: nothing typed; PRO_TK_MSG_USER_QUIT
    std::string text;
};

struct DialogStep {
    enum Kind { Set, Select, Press } kind = Press;
    std::string component;
    std::vector<std::string> values;  // Set: one text; Select: the names (none clears)
};

class VYR_VISIBLE UiScript {
  public:
    UiScript& chooseFolder(const std::string& path);
    UiScript& cancelFolder();
    UiScript& failFolder(ProError status = PRO_TK_GENERAL_ERROR);
    UiScript& type(const std::string& text);
    UiScript& typeNothing();
    UiScript& quitPrompt();
    UiScript& answerPrompt(ProError status, const std::string& text);
    UiScript& setField(const std::string& component, const std::string& value);
    UiScript& select(const std::string& component, std::vector<std::string> names);
    UiScript& press(const std::string& button);

    // One answer per line:
    //   folder <path> | folder-cancel | folder-fail
    //   name <text>   | name-empty    | name-quit   | name-status <number> [text]
    //   set <component> <value>       | select <component> [names...] | press <button>
    // Blank lines and lines starting with "#" are skipped. Throws std::runtime_error naming the
    // line when a line cannot be read.
    static UiScript parse(const std::string& text);

    std::optional<FolderAnswer> nextFolder();
    std::optional<PromptAnswer> nextPrompt();
    std::optional<DialogStep> nextDialogStep();
    bool empty() const { return folders_.empty() && prompts_.empty() && steps_.empty(); }

  private:
    std::deque<FolderAnswer> folders_;
    std::deque<PromptAnswer> prompts_;
    std::deque<DialogStep> steps_;
};

}  // namespace creo
