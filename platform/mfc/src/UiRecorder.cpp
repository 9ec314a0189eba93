/*
 * Replaces the user in front of the dialogs: answers are queued per kind, and show takes the
 * oldest one or the caller's fallback. Each shown item joins one transcript together with its
 * answer, in the order shown, and transcriptText turns it into one line per item.
 */
#include "mfc/UiRecorder.h"

#include <sstream>

#include "platform/CodePage.h"

namespace mfc {
namespace {

std::string oneLine(const std::wstring& text) {
    std::string line;
    // Line feeds become a visible \n, since a raw one would split an item's transcript line.
    for (const char c : platform::CodePage::wideToUtf8(text)) {
        if (c == '\n')
            line += "\\n";
        else
            line += c;
    }
    return line;
}

}  // namespace

UiRecorder& UiRecorder::instance() {
    static UiRecorder recorder;
    return recorder;
}

void UiRecorder::script(const std::string& kind, UiAnswer answer) {
    script_[kind].push_back(std::move(answer));
}

UiAnswer UiRecorder::show(UiShown shown, const UiAnswer& fallback) {
    std::deque<UiAnswer>& answers = script_[shown.kind];
    shown.answer = fallback;
    if (!answers.empty()) {
        // Copied before the pop, which destroys the queued element. Each scripted answer therefore
        // serves one show.
        shown.answer = answers.front();
        answers.pop_front();
    }
    transcript_.push_back(shown);
    return shown.answer;
}

std::string UiRecorder::transcriptText() const {
    std::ostringstream text;
    for (const UiShown& shown : transcript_) {
        text << shown.kind << " [" << oneLine(shown.caption) << "]";
        if (!shown.text.empty())
            text << " " << oneLine(shown.text);
        for (const auto& [name, value] : shown.details)
            text << " " << name << "=" << oneLine(value);
        text << " flags=" << shown.flags << " -> " << shown.answer.result;
        if (!shown.answer.text.empty())
            text << " " << oneLine(shown.answer.text);
        text << '\n';
    }
    return text.str();
}

// Drops unused answers as well, so they cannot reach a later dialog.
void UiRecorder::clear() {
    script_.clear();
    transcript_.clear();
}

}  // namespace mfc
