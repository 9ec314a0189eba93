#pragma once

#include <string>

#include "com/ComTypes.h"
#include "platform/Visibility.h"

struct GUID {
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];
};

using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

inline bool IsEqualGUID(REFGUID a, REFGUID b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
        return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i])
            return false;
    return true;
}
inline bool IsEqualIID(REFIID a, REFIID b) {
    return IsEqualGUID(a, b);
}
inline bool IsEqualCLSID(REFCLSID a, REFCLSID b) {
    return IsEqualGUID(a, b);
}
inline bool operator==(REFGUID a, REFGUID b) {
    return IsEqualGUID(a, b);
}
inline bool operator!=(REFGUID a, REFGUID b) {
    return !IsEqualGUID(a, b);
}

inline constexpr GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr IID IID_NULL = GUID_NULL;
inline constexpr CLSID CLSID_NULL = GUID_NULL;

// The registry form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (upper-case hex): writes it with its NUL
// into the buffer and returns the characters written including the NUL, or 0 when the buffer is
// shorter than 39 characters.
VYR_VISIBLE int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int bufferLength);
// Reads the registry form (hex digits of either case); CO_E_CLASSSTRING when the text is not one.
VYR_VISIBLE HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid);
// As CLSIDFromString, with E_INVALIDARG for a text that is not a GUID.
VYR_VISIBLE HRESULT IIDFromString(LPCOLESTR text, IID* iid);
// A new random identifier (version 4).
VYR_VISIBLE HRESULT CoCreateGuid(GUID* guid);

namespace com {

VYR_VISIBLE std::string guidToString(REFGUID guid);
// False (and `guid` unchanged) when the text is not the registry form.
VYR_VISIBLE bool guidFromString(const std::string& text, GUID& guid);

}  // namespace com
