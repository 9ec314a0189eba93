/*
 * Loads the add-in's texts, shows its message boxes and writes its debug log. The boxes draw on
 * two process-wide handles, the parent window and the resource module, both null until they are
 * assigned through the references given out here. The log opens itself on the first line written,
 * and a stream and a flag remember the outcome until CloseDebugLog resets both. None of this state
 * is locked.
 */
#include "Inventor2MbDefines.h"

#include <fstream>
#include <memory>

#include "mfc/MessageBox.h"
#include "win32/AnsiText.h"
#include "win32/FileSystem.h"

namespace {

const UINT kErrorCaption = 1012;
const UINT kMessageCaption = 1018;

std::unique_ptr<std::ofstream> debugStream;
// Whether the environment was read since the last close; unset or unopenable means no log.
bool debugDecided = false;

}  // namespace

HWND& mainWindowHandle() {
    static HWND window = nullptr;
    return window;
}

HINSTANCE& resourceHandle() {
    static HINSTANCE resources = nullptr;
    return resources;
}

mfc::CString LoadResourceString(HINSTANCE module, UINT id) {
    mfc::CString text;
    if (text.LoadString(module, id))
        return text;
    // A missing id never fails the caller: id 2000 gives "Unknown Resource Identifier 2000", which
    // then appears in the message box in place of the text.
    const std::wstring unknown = L"Unknown Resource Identifier " + std::to_wstring(id);
    DebugLogLine("Inventor2MbDefines", 130, unknown);
    return mfc::CString(unknown);
}

mfc::CString LoadResourceText(UINT id) {
    return LoadResourceString(resourceHandle(), id);
}

void ShowErrorMessage(const mfc::CString& text) {
    mfc::MessageBox(mainWindowHandle(), text, LoadResourceText(kErrorCaption), mfc::MB_OK);
}

void ShowMessage(const mfc::CString& text, const mfc::CString& caption) {
    const mfc::CString shown = caption.IsEmpty() ? LoadResourceText(kMessageCaption) : caption;
    mfc::MessageBox(mainWindowHandle(), text, shown, mfc::MB_OK);
}

void ShowMessageById(UINT textId, int captionId) {
    const UINT caption = captionId == -1 ? kMessageCaption : static_cast<UINT>(captionId);
    mfc::MessageBox(mainWindowHandle(), LoadResourceText(textId), LoadResourceText(caption), mfc::MB_OK);
}

std::ostream* OpenDebugLog() {
    if (debugStream)
        return debugStream.get();
    if (debugDecided)
        return nullptr;
    // Set before the first attempt, so that an unset variable or a file that will not open is
    // tried once and not again for each line, until the next close.
    debugDecided = true;
    const std::optional<std::string> name = win32::AnsiText::getenv("INVENTOR_DEBUG_FILE");
    if (!name)
        return nullptr;
    const std::optional<std::string> path = win32::FileSystem::nativePath(*name);
    if (!path || path->empty())
        return nullptr;
    auto opened = std::make_unique<std::ofstream>(*path, std::ios::out | std::ios::trunc);
    if (!*opened)
        return nullptr;
    debugStream = std::move(opened);
    return debugStream.get();
}

void CloseDebugLog() {
    // Both are reset together: with the flag left set, the next line would find no stream and
    // never reopen the log.
    debugStream.reset();
    debugDecided = false;
}

void DebugLogLine(const char* source, int line, const std::string& text) {
    std::ostream* log = OpenDebugLog();
    if (log == nullptr)
        return;
    *log << source << ':' << line << ": " << text << '\n';
    // Flushing each line keeps it in the file even if the host process ends abruptly afterwards.
    log->flush();
}

void DebugLogLine(const char* source, int line, const std::wstring& text) {
    DebugLogLine(source, line, win32::AnsiText::fromWide(text));
}
