/*
 * Keeps each displayed message in the session as its file, key and optional argument. The message
 * text is not looked up here.
 */
#include <cstdarg>
#include <cstring>

#include "Internal.h"
#include "platform/CodePage.h"

using namespace creo;
using namespace creo::detail;

CREO_TOOLKIT_API ProError ProMessageDisplay(const wchar_t* messageFile, const char* key, ...) {
    CREO_ENTER("ProMessageDisplay", key ? std::string(key) : std::string());
    if (messageFile == nullptr || key == nullptr)
        return PRO_TK_BAD_INPUTS;
    MessageEntry entry;
    entry.messageFile = messageFile;
    entry.key = key;
    va_list arguments;
    va_start(arguments, key);
    // The key itself tells which type the caller passed, and va_arg must read that same type. At
    // most one argument is read, and %0s wins if both forms occur.
    if (std::strstr(key, "%0s") != nullptr) {
        const char* text = va_arg(arguments, const char*);
        entry.argument = text ? text : "";
        entry.hasArgument = true;
    } else if (std::strstr(key, "%0w") != nullptr) {
        const wchar_t* text = va_arg(arguments, const wchar_t*);
        entry.argument = text ? platform::CodePage::wideToUtf8(text) : std::string();
        entry.hasArgument = true;
    }
    va_end(arguments);
    session->messages().add(std::move(entry));
    return PRO_TK_NO_ERROR;
}
