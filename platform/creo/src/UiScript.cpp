/*
 * Holds the user's answers in advance, in separate queues for folder choices, prompts and dialog
 * steps. They are added by chained calls or by parse, which turns each script line into one of
 * those calls, and the next methods take them out in the order they were added. Since the queues
 * are independent, order matters only among answers of the same kind. An exhausted queue yields no
 * value, and the reader decides what that means.
 */
#include "creo/UiScript.h"

#include <sstream>
#include <stdexcept>

namespace creo {

UiScript& UiScript::chooseFolder(const std::string& path) {
    folders_.push_back({PRO_TK_NO_ERROR, path});
    return *this;
}

UiScript& UiScript::cancelFolder() {
    folders_.push_back({PRO_TK_USER_ABORT, ""});
    return *this;
}

UiScript& UiScript::failFolder(ProError status) {
    folders_.push_back({status, ""});
    return *this;
}

UiScript& UiScript::type(const std::string& text) {
    return answerPrompt(PRO_TK_NO_ERROR, text);
}

// Differs from type with an empty text, which reports PRO_TK_NO_ERROR.
UiScript& UiScript::typeNothing() {
    return answerPrompt(PRO_TK_GENERAL_ERROR, "");
}

UiScript& UiScript::quitPrompt() {
    return answerPrompt(PRO_TK_MSG_USER_QUIT, "");
}

UiScript& UiScript::answerPrompt(ProError status, const std::string& text) {
    prompts_.push_back({status, text});
    return *this;
}

UiScript& UiScript::setField(const std::string& component, const std::string& value) {
    steps_.push_back({DialogStep::Set, component, {value}});
    return *this;
}

// An empty list is a valid step: applied to a radio group, it clears the selection.
UiScript& UiScript::select(const std::string& component, std::vector<std::string> names) {
    steps_.push_back({DialogStep::Select, component, std::move(names)});
    return *this;
}

UiScript& UiScript::press(const std::string& button) {
    steps_.push_back({DialogStep::Press, button, {}});
    return *this;
}

namespace {

// Drops the blanks before the text but keeps those inside and behind it, so set title  Big box
// yields "Big box". When nothing follows the last word read, the result is empty.
std::string restOfLine(std::istringstream& words) {
    std::string rest;
    std::getline(words, rest);
    std::size_t first = rest.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : rest.substr(first);
}

}  // namespace

// Stops at the first line it cannot read and throws a runtime_error with the line's number and
// text, so no partial script is returned.
UiScript UiScript::parse(const std::string& text) {
    UiScript script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream words(line);
        std::string verb;
        // Skips blank lines and those whose first word starts with #; a # further along is
        // ordinary text.
        if (!(words >> verb) || verb[0] == '#')
            continue;
        auto fail = [&](const std::string& why) {
            throw std::runtime_error("script line " + std::to_string(number) + ": " + why + ": " + line);
        };
        if (verb == "folder") {
            std::string path = restOfLine(words);
            if (path.empty())
                fail("folder needs a path");
            script.chooseFolder(path);
        } else if (verb == "folder-cancel") {
            script.cancelFolder();
        } else if (verb == "folder-fail") {
            script.failFolder();
        } else if (verb == "name") {
            // Unlike a folder, a name may be empty here: the prompt then succeeds with an empty
            // text.
            script.type(restOfLine(words));
        } else if (verb == "name-empty") {
            script.typeNothing();
        } else if (verb == "name-quit") {
            script.quitPrompt();
        } else if (verb == "name-status") {
            int status = 0;
            if (!(words >> status))
                fail("name-status needs a number");
            // The number becomes the status as it stands, without a check against the known codes:
            // name-status -1 abc answers with status -1 and the text abc.
            script.answerPrompt(static_cast<ProError>(status), restOfLine(words));
        } else if (verb == "set") {
            std::string component;
            if (!(words >> component))
                fail("set needs a component");
            script.setField(component, restOfLine(words));
        } else if (verb == "select") {
            std::string component;
            if (!(words >> component))
                fail("select needs a component");
            // Names are split at blanks, so a choice that contains a blank can be selected only
            // through the select call, not from script text.
            std::vector<std::string> names;
            for (std::string name; words >> name;)
                names.push_back(name);
            script.select(component, names);
        } else if (verb == "press") {
            std::string button;
            if (!(words >> button))
                fail("press needs a button");
            script.press(button);
        } else {
            fail("unknown answer");
        }
    }
    return script;
}

namespace {

template <class Answer>
std::optional<Answer> takeFirst(std::deque<Answer>& answers) {
    if (answers.empty())
        return std::nullopt;
    // Moved out first, because pop_front destroys the element.
    Answer answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

}  // namespace

std::optional<FolderAnswer> UiScript::nextFolder() {
    return takeFirst(folders_);
}

std::optional<PromptAnswer> UiScript::nextPrompt() {
    return takeFirst(prompts_);
}

// ProUIDialogActivate takes a missing step as the user closing the window.
std::optional<DialogStep> UiScript::nextDialogStep() {
    return takeFirst(steps_);
}

}  // namespace creo
