/*
 * Turns resource ids, narrow texts and help topics into what the user sees. The boxes share one
 * helper that widens the text, and except for the About box they first check whether modal dialogs
 * are suppressed. String-table texts come from the module ResourceHandle names, so
 * UseModuleResources has to run before LoadResString.
 */
#include "Messages.h"

#include "Module.h"
#include "mfc/COleMessageFilter.h"
#include "mfc/MessageBox.h"
#include "vyr_api/vyr_api.h"
#include "vyr_toolkit/VyrtTypes.h"
#include "win32/AnsiText.h"
#include "win32/ResourceModule.h"
#include "resource.h"

namespace sldwks2mb {

namespace {

constexpr const char* kNoModalDialogs = "SLDWKS2MB_NO_MODAL_DIALOGS";
constexpr const char* kMessageCaption = "Dorvantrelle Link Error";
constexpr const char* kHelpFailed = "Failed to open Dorvantrelle help file(s).";
constexpr int kRaisedDelayRevision = 15;
// Both delays are in milliseconds, as the message filter takes them.
constexpr DWORD kRaisedDelay = 60000;
constexpr DWORD kNormalDelay = 5000;

int ShowBox(const std::string& text, const std::string& caption, UINT flags) {
    const std::wstring wideText = win32::AnsiText::toWide(text);
    const std::wstring wideCaption = win32::AnsiText::toWide(caption);
    return mfc::MessageBox(nullptr, wideText.c_str(), wideCaption.c_str(), flags);
}

}  // namespace

std::string LoadResString(unsigned id) {
    const win32::ResourceModule* module = win32::ResourceModule::fromHandle(ResourceHandle());
    std::optional<std::wstring> text = module != nullptr ? module->string(id) : std::nullopt;
    // A missing module and a missing string end alike: the caller gets a readable text with the
    // id, not an error.
    if (!text)
        return "Unknown Resource Identifier " + std::to_string(id);
    return win32::AnsiText::fromWide(*text);
}

bool ModalDialogsSuppressed() {
    // Nothing is cached here; each box asks the environment again.
    return win32::AnsiText::getenv(kNoModalDialogs).has_value();
}

void ShowMessage(const std::string& text) {
    if (!ModalDialogsSuppressed())
        ShowBox(text, kMessageCaption, mfc::MB_OK);
}

void ShowErrorBox(const std::string& text, const std::string& caption) {
    if (!ModalDialogsSuppressed())
        ShowBox(text, caption, mfc::MB_OK | mfc::MB_ICONERROR);
}

void ShowCompletionBox(const std::string& text, const std::string& caption) {
    if (!ModalDialogsSuppressed())
        ShowBox(text, caption, mfc::MB_OK);
}

void ShowAboutBox(const std::string& text, const std::string& caption) {
    ShowBox(text, caption, mfc::MB_OK);
}

void ShowHelpTopic(const std::string& topic) {
    const int status = vyrt_open_help(topic.empty() ? nullptr : topic.c_str());
    if (status == VYRT_NO_ERROR)
        return;
    // A failed connection to the host has its own text in the string table; other failures share a
    // fixed one. Both go through ShowMessage, so they stay silent when dialogs are suppressed.
    if (status == VYRT_TALVOX_CONNECT_ERROR)
        ShowMessage(LoadResString(IDS_HOST_NOT_STARTED));
    else
        ShowMessage(kHelpFailed);
}

RaisedMessageDelay::RaisedMessageDelay(int solidWorksMajorRevision) {
    mfc::COleMessageFilter* filter = mfc::AfxOleGetMessageFilter();
    // Without a filter, or up to and including revision 15, raised_ stays false, which keeps the
    // destructor away from the delay. Revision 16 is the first to get the longer one.
    if (filter == nullptr || solidWorksMajorRevision <= kRaisedDelayRevision)
        return;
    filter->SetMessagePendingDelay(kRaisedDelay);
    raised_ = true;
}

RaisedMessageDelay::~RaisedMessageDelay() {
    if (!raised_)
        return;
    // The filter is fetched again instead of being kept, so one that has gone in the meantime is
    // skipped. The delay returns to the fixed normal value, not to one saved by the constructor.
    if (mfc::COleMessageFilter* filter = mfc::AfxOleGetMessageFilter())
        filter->SetMessagePendingDelay(kNormalDelay);
}

}  // namespace sldwks2mb
