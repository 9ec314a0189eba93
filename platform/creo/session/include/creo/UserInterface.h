#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "creo/UiDialog.h"
#include "creo/UiScript.h"
#include "creo_toolkit/Menus.h"
#include "platform/Visibility.h"

namespace creo {

class Session;

// The user-interface side of the CAD session: what a plug-in learns about itself, the menus and
// commands it added, the dialogs it showed and the prompts it asked, answered from a script.
//
// The toolkit's user-interface functions work on the one made last that is still alive (with a
// Session beside it, whose failures and message area they share).
class VYR_VISIBLE UserInterface {
  public:
    struct Menu {
        std::string name;
        std::string parent;  // empty: on the menu bar
        std::string labelKey;
        std::string neighbour;
        bool after = true;
    };
    struct Command {
        std::string action;
        uiCmdCmdActFn callback = nullptr;
        int priority = 0;
        uiCmdAccessFn access = nullptr;
        bool nonActiveWindow = false;
        bool accessoryWindow = false;
        uiCmdCmdId id = 0;
    };
    struct PushButton {
        std::string parent;
        std::string name;
        std::string labelKey;
        std::string helpKey;
        std::string neighbour;
        bool after = true;
        uiCmdCmdId command = 0;
    };
    struct MessageDialog {
        int type = 0;
        std::wstring title;
        std::wstring text;
        std::vector<int> buttons;
        int defaultButton = 0;
    };
    struct CommandRun {
        bool found = false;
        uiCmdAccessState access = ACCESS_AVAILABLE;
        bool ran = false;
        int result = 0;
    };

    UserInterface();
    ~UserInterface();
    UserInterface(const UserInterface&) = delete;
    UserInterface& operator=(const UserInterface&) = delete;

    static UserInterface* current();

    // Application values; an empty path makes its query fail.
    void setApplication(const std::wstring& executablePath, const std::wstring& textFolder);
    const std::wstring& executablePath() const { return executablePath_; }
    const std::wstring& textFolder() const { return textFolder_; }
    void setWideCharSize(int size) { wideCharSize_ = size; }
    int wideCharSize() const { return wideCharSize_; }

    UiScript& script() { return script_; }

    // Menus and commands, in the order they were added.
    const std::vector<Menu>& menus() const { return menus_; }
    const std::vector<Command>& commands() const { return commands_; }
    const std::vector<PushButton>& pushButtons() const { return pushButtons_; }
    // Every successful menu and command call as one line, in order (see menus.cpp for the form).
    const std::vector<std::string>& menuCalls() const { return menuCalls_; }
    const Command* command(const std::string& action) const;
    // Picks a command as the user would: asks its access function, runs it when available.
    CommandRun runCommand(const std::string& action);

    const std::vector<MessageDialog>& messageDialogs() const { return messageDialogs_; }

    // The text of a key in a message file of the text folder, its placeholder filled; null when the
    // file or the key is missing.
    std::optional<std::wstring> messageText(const std::wstring& messageFile, const std::string& key,
                                            const std::wstring* argument) const;

    // What the user saw, in order, as UTF-8 lines: message-area lines (from the session's message
    // area), message dialogs, folder dialogs, prompts and UI dialogs.
    std::vector<std::string> transcript() const;

    // UI dialogs alive now.
    UiDialog* dialog(const std::string& name);
    std::size_t dialogCount() const { return dialogs_.size(); }

    // Used by the toolkit functions.
    void recordMenuCall(std::string line) { menuCalls_.push_back(std::move(line)); }
    void addMenu(Menu menu) { menus_.push_back(std::move(menu)); }
    bool hasMenu(const std::string& name) const;
    Command& addCommand(Command command);
    const Command* commandById(uiCmdCmdId id) const;
    void addPushButton(PushButton button) { pushButtons_.push_back(std::move(button)); }
    void showMessageDialog(MessageDialog dialog);
    void note(std::vector<std::string> lines);
    UiDialog& createDialog(UiDialog dialog);
    void destroyDialog(const std::string& name);

  private:
    struct Event {
        std::size_t messagesBefore = 0;
        std::vector<std::string> lines;
    };
    std::size_t messageCount() const;
    std::string messageLine(std::size_t index) const;

    std::wstring executablePath_;
    std::wstring textFolder_;
    int wideCharSize_ = static_cast<int>(sizeof(wchar_t));
    UiScript script_;
    std::vector<Menu> menus_;
    std::vector<Command> commands_;
    std::vector<PushButton> pushButtons_;
    std::vector<std::string> menuCalls_;
    std::vector<MessageDialog> messageDialogs_;
    std::vector<Event> events_;
    std::map<std::string, std::unique_ptr<UiDialog>> dialogs_;
    UserInterface* previous_ = nullptr;
};

}  // namespace creo
