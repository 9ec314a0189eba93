#pragma once

#include <ostream>
#include <string>

#include "mfc/CString.h"
#include "win32/WinTypes.h"

// The add-in's user texts, message boxes and debug log, used by every part of the add-in.

// Process-wide values that Activate sets: the parent of every message box and the handle the
// texts are loaded from.
HWND& mainWindowHandle();
HINSTANCE& resourceHandle();

// String `id` of the module's string table; a missing id gives "Unknown Resource Identifier <id>",
// also written to the debug log.
mfc::CString LoadResourceString(HINSTANCE module, UINT id);
mfc::CString LoadResourceText(UINT id);

// Message boxes with the OK button only, over Inventor's main window.
void ShowErrorMessage(const mfc::CString& text);
// An empty caption is string 1018.
void ShowMessage(const mfc::CString& text, const mfc::CString& caption);
// The caption id -1 is string 1018.
void ShowMessageById(UINT textId, int captionId);

// The debug log named by INVENTOR_DEBUG_FILE: opened, and emptied, by the first use after a close;
// null when the variable is unset or the file cannot be opened (logging then does nothing).
std::ostream* OpenDebugLog();
void CloseDebugLog();
// One line "<source>:<line>: <text>", flushed at once. Wide texts go through the ANSI code page.
void DebugLogLine(const char* source, int line, const std::string& text);
void DebugLogLine(const char* source, int line, const std::wstring& text);
