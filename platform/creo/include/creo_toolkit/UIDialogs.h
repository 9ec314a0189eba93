#pragma once

#include "creo_toolkit/Types.h"

// Dialogs built from a resource file "<text folder>/resource/<resource>.res" that names their
// components. Components are addressed by dialog name and component name.
typedef void (*ProUIAction)(char* dialog, char* component, ProAppData data);

CREO_TOOLKIT_API ProError ProUIDialogCreate(const char* dialog, const char* resource);
// Runs the dialog modally until an action calls ProUIDialogExit; `status` gets the exit status.
CREO_TOOLKIT_API ProError ProUIDialogActivate(const char* dialog, int* status);
CREO_TOOLKIT_API ProError ProUIDialogExit(const char* dialog, int status);
CREO_TOOLKIT_API ProError ProUIDialogDestroy(const char* dialog);

CREO_TOOLKIT_API ProError ProUIPushbuttonActivateActionSet(const char* dialog, const char* component,
                                                           ProUIAction action, ProAppData data);

CREO_TOOLKIT_API ProError ProUIInputpanelDoubleSet(const char* dialog, const char* component, double value);
// Fails when the panel's text is not a number.
CREO_TOOLKIT_API ProError ProUIInputpanelDoubleGet(const char* dialog, const char* component, double* value);
CREO_TOOLKIT_API ProError ProUIInputpanelStringSet(const char* dialog, const char* component,
                                                   const char* text);
// Hands out a copy that the caller frees with ProStringFree.
CREO_TOOLKIT_API ProError ProUIInputpanelStringGet(const char* dialog, const char* component, char** text);

CREO_TOOLKIT_API ProError ProUIRadiogroupSelectednamesSet(const char* dialog, const char* component,
                                                          int count, char** names);
// Hands out an array that the caller frees with ProStringarrayFree (count 0 gives no array).
CREO_TOOLKIT_API ProError ProUIRadiogroupSelectednamesGet(const char* dialog, const char* component,
                                                          int* count, char*** names);

CREO_TOOLKIT_API ProError ProStringFree(char* text);
CREO_TOOLKIT_API ProError ProStringarrayFree(char** texts, int count);
