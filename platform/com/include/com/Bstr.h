#pragma once

#include <cstddef>

#include "com/ComTypes.h"
#include "platform/Visibility.h"

// Length-prefixed wide texts. A BSTR points at its first character; the byte length is stored just
// before it and a NUL follows the last character. A null BSTR is the empty text.

VYR_VISIBLE BSTR SysAllocString(const OLECHAR* text);
// `length` characters of `text`, or that many NULs when `text` is null.
VYR_VISIBLE BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
VYR_VISIBLE void SysFreeString(BSTR text);
// Replaces *text by a copy of `source`; FALSE (and *text unchanged) when allocation fails.
VYR_VISIBLE INT SysReAllocString(BSTR* text, const OLECHAR* source);
VYR_VISIBLE UINT SysStringLen(BSTR text);
VYR_VISIBLE UINT SysStringByteLen(BSTR text);

namespace com {

// Texts allocated and not yet freed, so tests can prove that every BSTR was freed.
VYR_VISIBLE std::size_t liveBstrCount();

}  // namespace com
