#pragma once

#include "com/ComTypes.h"
#include "platform/Visibility.h"

// Conversions between narrow and wide text. CP_ACP, CP_OEMCP and CP_THREAD_ACP mean the local code
// page of the platform layer; CP_UTF8 means UTF-8. A length of -1 converts up to and including the
// NUL. With an output length of 0 the result is the length needed; 0 means failure (unknown code
// page, output too short).
VYR_VISIBLE int MultiByteToWideChar(UINT codePage, DWORD flags, const char* text, int length, wchar_t* output,
                                    int outputLength);
VYR_VISIBLE int WideCharToMultiByte(UINT codePage, DWORD flags, const wchar_t* text, int length, char* output,
                                    int outputLength, const char* defaultChar, BOOL* usedDefaultChar);
