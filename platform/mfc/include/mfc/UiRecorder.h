#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/Visibility.h"
#include "win32/WinTypes.h"

namespace mfc {

// What a scripted answer gives: the button or dialog result, and a text where the window returns
// one (the chosen file of a file dialog).
struct UiAnswer {
    int result = 0;
    std::wstring text;
};

// One window the user would have seen, as the transcript keeps it.
struct UiShown {
    std::string kind;    // "MessageBox"; dialogs add their own kinds ("FileDialog", "Dialog", ...)
    std::string module;  // the module state active when it was shown
    HWND owner = nullptr;
    std::wstring text;
    std::wstring caption;
    UINT flags = 0;
    std::map<std::string, std::wstring> details;  // what else a kind shows (filter, proposed name, ...)
    UiAnswer answer;
};

// The one recorder of the interactive user interface of the stand-ins: every message box and dialog
// is recorded here and answered from a script that the test or runner gives, per kind in order.
class VYR_VISIBLE UiRecorder {
  public:
    static UiRecorder& instance();

    void script(const std::string& kind, UiAnswer answer);
    // Records `shown` with its answer: the next scripted one of its kind, else `fallback`.
    UiAnswer show(UiShown shown, const UiAnswer& fallback);

    const std::vector<UiShown>& transcript() const { return transcript_; }
    // One line per window, in UTF-8: kind, caption, text (line breaks as "\n"), flags and answer.
    std::string transcriptText() const;
    // Forgets the transcript and the script.
    void clear();

  private:
    std::map<std::string, std::deque<UiAnswer>> script_;
    std::vector<UiShown> transcript_;
};

}  // namespace mfc
