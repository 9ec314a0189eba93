/*
 * Hands message keys to the toolkit, which looks them up in kMessageFile, and converts text
 * between the local code page and wide strings.
 */
#include "MessageTexts.h"

#include "creo_toolkit/Messages.h"
#include "creo_toolkit/UserMessages.h"
#include "platform/CodePage.h"

namespace proe2mb {

void ShowMessage(const char* key) {
    ProMessageDisplay(kMessageFile, key);
}

void ShowMessage(const char* key, const std::string& argument) {
    ProMessageDisplay(kMessageFile, key, argument.c_str());
}

void ShowUserMessage(const std::string& text) {
    // The text goes in as the argument of a fixed key, so one entry in the message file serves
    // every text made in code.
    ShowMessage("Dorvantrelle USER %0s", text);
}

std::wstring MessageText(const char* key) {
    ProLine buffer = {};
    // A failed lookup and an entry with empty text both come back as an empty string.
    if (ProMessageToBuffer(buffer, kMessageFile, key) != PRO_TK_NO_ERROR)
        return std::wstring();
    return buffer;
}

std::wstring MessageText(const char* key, const std::string& argument) {
    ProLine buffer = {};
    if (ProMessageToBuffer(buffer, kMessageFile, key, argument.c_str()) != PRO_TK_NO_ERROR)
        return std::wstring();
    return buffer;
}

std::wstring ToWide(const std::string& text) {
    return platform::CodePage::localToWide(text);
}

std::string ToLocal(const std::wstring& text) {
    return platform::CodePage::wideToLocal(text);
}

}  // namespace proe2mb
