/*
 * Turns the text of a dialog resource into a title and an ordered list of components, and gives
 * access to them by name or as lines of text. Each line is split into words, the first of which
 * selects the title or the kind of component. The first malformed line throws a runtime_error with
 * its number, so a caller never receives a partial dialog. The lookup by name also serves the
 * parser, which uses it to refuse duplicate names.
 */
#include "creo/UiDialog.h"

#include <sstream>
#include <stdexcept>

namespace creo {

namespace {

// Keeps whether the word was quoted, because the parser takes a label only from a quoted word and
// a component name only from an unquoted one.
struct Token {
    std::string text;
    bool quoted = false;
};

// Words separated by blanks; a word in double quotation marks may hold blanks.
std::vector<Token> tokens(const std::string& line, int number) {
    std::vector<Token> result;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        Token token;
        if (line[i] == '"') {
            std::size_t end = line.find('"', i + 1);
            if (end == std::string::npos)
                throw std::runtime_error("resource line " + std::to_string(number) + ": unclosed quotation");
            token.text = line.substr(i + 1, end - i - 1);
            token.quoted = true;
            // Scanning resumes right behind the closing mark, with no blank needed: "ab"c gives
            // the two words ab and c.
            i = end + 1;
        } else {
            std::size_t end = line.find_first_of(" \t", i);
            if (end == std::string::npos)
                end = line.size();
            token.text = line.substr(i, end - i);
            i = end;
        }
        result.push_back(token);
    }
    return result;
}

}  // namespace

UiDialog UiDialog::parse(const std::string& name, const std::string& resource, const std::string& content) {
    UiDialog dialog;
    dialog.name = name;
    dialog.resource = resource;
    std::istringstream lines(content);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // getline leaves the carriage return of Windows line ends, which would otherwise become
        // part of the last word.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<Token> words = tokens(line, number);
        if (words.empty() || (!words[0].quoted && words[0].text[0] == '#'))
            continue;
        auto fail = [&](const std::string& why) {
            throw std::runtime_error("resource line " + std::to_string(number) + ": " + why);
        };
        const std::string& kind = words[0].text;
        if (kind == "dialog") {
            if (words.size() > 1)
                dialog.title = words[1].text;
            continue;
        }
        if (words.size() < 2 || words[1].quoted)
            fail(kind + " needs a name");
        UiComponent component;
        component.kind = kind;
        component.name = words[1].text;
        if (dialog.component(component.name) != nullptr)
            fail("component " + component.name + " named twice");
        // Index of the first word not yet used. For inputpanel width double "Width" 12.5 it moves
        // to 3 after the type, the label takes "Width", and 12.5 is left as the value.
        std::size_t next = 2;
        if (kind == "inputpanel") {
            if (words.size() < 3 || (words[2].text != "double" && words[2].text != "string"))
                fail("inputpanel needs double or string");
            component.numeric = words[2].text == "double";
            next = 3;
        } else if (kind != "radiogroup" && kind != "pushbutton" && kind != "label") {
            fail("unknown component kind " + kind);
        }
        if (next < words.size() && words[next].quoted)
            component.label = words[next++].text;
        // For a radio group each remaining word is a choice; for an input panel the last one
        // stands as the initial value. Push buttons and labels accept none.
        for (; next < words.size(); ++next) {
            if (kind == "radiogroup")
                component.choices.push_back(words[next].text);
            else if (kind == "inputpanel")
                component.value = words[next].text;
            else
                fail("unexpected " + words[next].text);
        }
        if (kind == "radiogroup" && component.choices.empty())
            fail("radiogroup " + component.name + " has no buttons");
        dialog.components.push_back(component);
    }
    return dialog;
}

// The pointer leads into the components vector, so it holds only until that vector grows or the
// dialog goes away.
UiComponent* UiDialog::component(const std::string& componentName) {
    for (UiComponent& component : components)
        if (component.name == componentName)
            return &component;
    return nullptr;
}

// Lists what a user could fill in, in resource order; push buttons and labels are left out.
std::vector<std::string> UiDialog::describe() const {
    std::vector<std::string> lines;
    for (const UiComponent& component : components) {
        if (component.kind == "inputpanel") {
            lines.push_back(component.name + " = " + component.value);
        } else if (component.kind == "radiogroup") {
            std::string selected;
            for (const std::string& name : component.selected)
                selected += (selected.empty() ? "" : " ") + name;
            lines.push_back(component.name + " = " + (selected.empty() ? "(none)" : selected));
        }
    }
    return lines;
}

}  // namespace creo
