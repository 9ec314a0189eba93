#pragma once

#include <string>

// The plug-in's user texts: keys of its message file, shown in the message area or read for
// dialogs. Narrow texts are in the local code page.
namespace proe2mb {

inline const wchar_t* const kMessageFile = L"mb_msg.txt";

void ShowMessage(const char* key);
void ShowMessage(const char* key, const std::string& argument);
// A text made in code, through "Dorvantrelle USER %0s".
void ShowUserMessage(const std::string& text);

// The key's text (empty when the file lacks it).
std::wstring MessageText(const char* key);
std::wstring MessageText(const char* key, const std::string& argument);

std::wstring ToWide(const std::string& text);
std::string ToLocal(const std::wstring& text);

}  // namespace proe2mb
