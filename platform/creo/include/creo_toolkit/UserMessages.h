#pragma once

#include "creo_toolkit/Types.h"

// Texts of a message file for the plug-in's own use, prompts in the message area, message dialogs
// and the folder dialog. Message keys holding "%0s" take one narrow text argument (local code
// page), "%0w" one wide text.

// Fills `buffer` (room of a ProLine) with the key's text; a key or file not found gives
// PRO_TK_E_NOT_FOUND and an empty buffer.
CREO_TOOLKIT_API ProError ProMessageToBuffer(wchar_t* buffer, const wchar_t* messageFile, const char* key,
                                             ...);
// Reads what the user types into the message area, at most `maxLength` characters (buffer room
// maxLength + 1). Nothing typed gives PRO_TK_GENERAL_ERROR, a quit PRO_TK_MSG_USER_QUIT.
CREO_TOOLKIT_API ProError ProMessageStringRead(int maxLength, wchar_t* buffer);

typedef enum {
    PROUIMESSAGE_ERROR = 0,
    PROUIMESSAGE_WARNING = 1,
    PROUIMESSAGE_INFO = 2,
    PROUIMESSAGE_QUESTION = 3,
} ProUIMessageType;

typedef enum {
    PRO_UI_MESSAGE_ABORT = 0,
    PRO_UI_MESSAGE_RETRY = 1,
    PRO_UI_MESSAGE_IGNORE = 2,
    PRO_UI_MESSAGE_YES = 3,
    PRO_UI_MESSAGE_NO = 4,
    PRO_UI_MESSAGE_CANCEL = 5,
    PRO_UI_MESSAGE_OK = 6,
} ProUIMessageButton;

// A modal message box; `buttons` is a toolkit array of button codes. `pressed` gets the button the
// user pressed.
CREO_TOOLKIT_API ProError ProUIMessageDialogDisplay(int type, const wchar_t* title, const wchar_t* message,
                                                    ProArray buttons, int defaultButton, int* pressed);

// The folder dialog; a cancelled choice gives PRO_TK_USER_ABORT. Filter and shortcuts may be null.
CREO_TOOLKIT_API ProError ProDirectoryChoose(const wchar_t* title, const wchar_t* filter,
                                             ProFileName* shortcutPaths, ProName* shortcutNames,
                                             ProPath chosen);
