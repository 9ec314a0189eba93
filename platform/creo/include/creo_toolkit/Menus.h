#pragma once

#include "creo_toolkit/Types.h"

// Menus of the session's menu bar and the commands behind their buttons.
typedef int uiCmdCmdId;
typedef void* uiCmdValue;
typedef int uiCmdPriority;

typedef enum {
    ACCESS_REMOVE = 0,
    ACCESS_INVISIBLE = 1,
    ACCESS_UNAVAILABLE = 2,
    ACCESS_AVAILABLE = 3,
} uiCmdAccessState;

typedef int uiCmdAccessMode;

typedef int (*uiCmdCmdActFn)(uiCmdCmdId command, uiCmdValue* value, void* data);
typedef uiCmdAccessState (*uiCmdAccessFn)(uiCmdAccessMode mode);

// A top-level menu placed before or after a neighbour menu; labels are keys of `messageFile`.
CREO_TOOLKIT_API ProError ProMenubarMenuAdd(const char* menuName, const char* labelKey, const char* neighbour,
                                            ProBoolean addAfter, const wchar_t* messageFile);
// A cascade menu inside `parent`; no neighbour appends it.
CREO_TOOLKIT_API ProError ProMenubarmenuMenuAdd(const char* parent, const char* menuName,
                                                const char* labelKey, const char* neighbour,
                                                ProBoolean addAfter, const wchar_t* messageFile);
CREO_TOOLKIT_API ProError ProCmdActionAdd(const char* actionName, uiCmdCmdActFn action,
                                          uiCmdPriority priority, uiCmdAccessFn access,
                                          ProBoolean allowInNonActiveWindow,
                                          ProBoolean allowInAccessoryWindow, uiCmdCmdId* command);
CREO_TOOLKIT_API ProError ProMenubarmenuPushbuttonAdd(const char* parent, const char* buttonName,
                                                      const char* labelKey, const char* helpKey,
                                                      const char* neighbour, ProBoolean addAfter,
                                                      uiCmdCmdId command, const wchar_t* messageFile);
