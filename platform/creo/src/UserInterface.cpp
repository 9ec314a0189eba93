/*
 * Records what a Creo session would show its user and turns that record into text lines. Commands,
 * menus and dialogs are kept by name, while shown dialogs and command runs pass through note() as
 * events. An event stores how many session messages were logged before it, and transcript() uses
 * that number to merge events and messages in order. Message texts are looked up when the
 * transcript is built, so the text folder must be set by then. Constructing an instance makes it
 * the current one, and destroying it gives the place back to the one before.
 */
#include "creo/UserInterface.h"

#include <cstring>

#include "UiInternal.h"
#include "creo/MessageFile.h"
#include "creo/Session.h"
#include "platform/CodePage.h"
#include "platform/Path.h"

namespace creo {

namespace {
// Head of a chain linked through previous_; null while no interface exists.
UserInterface* currentInterface = nullptr;

const char* dialogTypeName(int type) {
    switch (type) {
        case PROUIMESSAGE_ERROR:
            return "error";
        case PROUIMESSAGE_WARNING:
            return "warning";
        case PROUIMESSAGE_INFO:
            return "information";
        case PROUIMESSAGE_QUESTION:
            return "question";
        default:
            return "type ?";
    }
}

// Each line of a text, with the margin before it.
void addText(std::vector<std::string>& lines, const std::string& text, const std::string& margin) {
    // Offset of the next unread line. "a\nb\n" gives "a" and "b", an empty text gives one empty
    // line, and so does a lone "\n", because the end check needs start > 0.
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (end == std::string::npos && line.empty() && start > 0)
            break;  // a text that ends with a line end shows no empty last line
        // An empty line shows the margin without its trailing blank.
        bool bare = line.empty() && !margin.empty() && margin.back() == ' ';
        // With the margin "  | " an empty line becomes "  |".
        lines.push_back(bare ? margin.substr(0, margin.size() - 1) : margin + line);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
}

}  // namespace

// previous_ is initialised before the body overwrites currentInterface, so a nested instance
// remembers the outer one.
UserInterface::UserInterface() : previous_(currentInterface) {
    currentInterface = this;
}

UserInterface::~UserInterface() {
    // An instance that is no longer current leaves the newer one in place.
    if (currentInterface == this)
        currentInterface = previous_;
}

UserInterface* UserInterface::current() {
    return currentInterface;
}

void UserInterface::setApplication(const std::wstring& executablePath, const std::wstring& textFolder) {
    executablePath_ = executablePath;
    textFolder_ = textFolder;
}

const UserInterface::Command* UserInterface::command(const std::string& action) const {
    // The first match wins when an action was added twice. The result points into commands_, so it
    // should not be held across addCommand().
    for (const Command& command : commands_)
        if (command.action == action)
            return &command;
    return nullptr;
}

const UserInterface::Command* UserInterface::commandById(uiCmdCmdId id) const {
    for (const Command& command : commands_)
        if (command.id == id)
            return &command;
    return nullptr;
}

UserInterface::Command& UserInterface::addCommand(Command command) {
    // The id is the position counted from 1, so the third command gets 3. An id set by the caller
    // is overwritten.
    command.id = static_cast<uiCmdCmdId>(commands_.size() + 1);
    commands_.push_back(std::move(command));
    return commands_.back();
}

bool UserInterface::hasMenu(const std::string& name) const {
    for (const Menu& menu : menus_)
        if (menu.name == name)
            return true;
    return false;
}

UserInterface::CommandRun UserInterface::runCommand(const std::string& action) {
    CommandRun run;
    const Command* found = command(action);
    if (found == nullptr)
        return run;
    run.found = true;
    Command picked = *found;  // the callback may add commands
    // A command without an access function counts as available.
    run.access = picked.access ? picked.access(0) : ACCESS_AVAILABLE;
    // Noted before the callback runs, so events the callback notes come after this line in the
    // transcript.
    note({"command " + action});
    // A command that is available but has no callback ends here too; found is then true although
    // nothing ran.
    if (run.access != ACCESS_AVAILABLE || picked.callback == nullptr) {
        note({"  (not available)"});
        return run;
    }
    run.ran = true;
    run.result = picked.callback(picked.id, nullptr, nullptr);
    return run;
}

void UserInterface::showMessageDialog(MessageDialog dialog) {
    std::vector<std::string> lines;
    lines.push_back(std::string("dialog (") + dialogTypeName(dialog.type) + ") \"" +
                    detail::utf8FromWide(dialog.title) + "\"");
    addText(lines, detail::utf8FromWide(dialog.text), "  | ");
    // The lines are built first because the next statement moves the dialog away.
    note(std::move(lines));
    messageDialogs_.push_back(std::move(dialog));
}

void UserInterface::note(std::vector<std::string> lines) {
    // The count taken now fixes the event's place: noted after three messages, it carries 3 and is
    // shown after the third.
    events_.push_back(Event{messageCount(), std::move(lines)});
}

UiDialog& UserInterface::createDialog(UiDialog dialog) {
    std::string name = dialog.name;
    // A dialog of the same name is replaced and its old object destroyed, which ends the life of
    // pointers that dialog() gave out for it.
    auto& slot = dialogs_[name];
    slot = std::make_unique<UiDialog>(std::move(dialog));
    return *slot;
}

void UserInterface::destroyDialog(const std::string& name) {
    dialogs_.erase(name);
}

// The pointer does not pass ownership and holds until the dialog is destroyed or replaced. Null
// means no dialog has this name.
UiDialog* UserInterface::dialog(const std::string& name) {
    auto found = dialogs_.find(name);
    return found == dialogs_.end() ? nullptr : found->second.get();
}

std::optional<std::wstring> UserInterface::messageText(const std::wstring& messageFile,
                                                       const std::string& key,
                                                       const std::wstring* argument) const {
    // The file is read again on each call. An unreadable file and an unknown key both give
    // nullopt, so callers cannot tell them apart.
    std::string path = platform::joinPath(platform::CodePage::wideToLocal(textFolder_),
                                          platform::CodePage::wideToLocal(messageFile));
    std::optional<MessageFile> file = MessageFile::read(path);
    if (!file)
        return std::nullopt;
    const std::wstring* text = file->text(key);
    if (text == nullptr)
        return std::nullopt;
    // Without an argument the text is returned as it stands in the file, with no placeholder
    // filled.
    return argument ? MessageFile::fill(*text, *argument) : *text;
}

std::size_t UserInterface::messageCount() const {
    Session* session = Session::current();
    // Without a session there are no messages, so events noted then carry 0.
    return session ? session->messages().entries().size() : 0;
}

std::string UserInterface::messageLine(std::size_t index) const {
    // Needs a current session and an index below messageCount(); transcript() keeps to both
    // through its total.
    const MessageEntry& entry = Session::current()->messages().entries()[index];
    std::wstring argument;
    // The logged argument is narrow text whose encoding follows the key: UTF-8 for %0w, the local
    // code page otherwise.
    if (entry.hasArgument)
        argument = entry.key.find("%0w") != std::string::npos
                       ? platform::CodePage::utf8ToWide(entry.argument)
                       : platform::CodePage::localToWide(entry.argument);
    std::optional<std::wstring> text =
        messageText(entry.messageFile, entry.key, entry.hasArgument ? &argument : nullptr);
    // A failed lookup still gives a line, naming the key, the file and the argument, so the
    // message does not vanish from the transcript.
    if (!text)
        return "message: [no text for \"" + entry.key + "\" in " + detail::utf8FromWide(entry.messageFile) +
               "]" + (entry.hasArgument ? " " + detail::utf8FromWide(argument) : std::string());
    return "message: " + detail::utf8FromWide(*text);
}

std::vector<std::string> UserInterface::transcript() const {
    std::vector<std::string> lines;
    std::size_t shown = 0;
    std::size_t total = messageCount();
    // shown only moves forward, so no message appears twice. With four messages and events at 1
    // and 3, the order is message 0, event, messages 1 and 2, event, message 3. The bound by total
    // keeps the index valid when an event carries a larger count than the current session has.
    auto showMessagesUpTo = [&](std::size_t end) {
        for (; shown < end && shown < total; ++shown)
            addText(lines, messageLine(shown), "");
    };
    for (const Event& event : events_) {
        showMessagesUpTo(event.messagesBefore);
        lines.insert(lines.end(), event.lines.begin(), event.lines.end());
    }
    // Messages logged after the last event.
    showMessagesUpTo(total);
    return lines;
}

namespace detail {

std::string utf8FromLocal(const std::string& text) {
    return platform::CodePage::localToUtf8(text);
}

std::string utf8FromWide(const std::wstring& text) {
    return platform::CodePage::wideToUtf8(text);
}

std::string quoted(const char* text) {
    // Keeps a null pointer apart from an empty string, which shows as two quotes.
    return text ? "\"" + std::string(text) + "\"" : std::string("(none)");
}

}  // namespace detail
}  // namespace creo
