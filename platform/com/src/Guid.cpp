/*
 * Converts GUIDs to and from the 38-character braced text form and makes random ones. Both text
 * readers, narrow and wide, end in parseGuid, which accepts exactly one layout. It fills a local
 * GUID first, so a failed parse leaves the caller's value as it was. Formatting goes through
 * guidToString, which StringFromGUID2 then widens.
 */
#include "com/Guid.h"

#include <cstdio>
#include <random>

#include "com/Bstr.h"

namespace com {
namespace {

int hexValue(wchar_t c) {
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

// Reads `digits` hex digits at `pos`; false when one is missing.
bool readHex(const std::wstring& text, std::size_t pos, int digits, std::uint32_t& value) {
    // After a failure this holds the digits read so far, so callers must not use it. Eight digits
    // are the most that fit in 32 bits. The caller also has to make sure that pos + digits stays
    // inside the text.
    value = 0;
    for (int i = 0; i < digits; ++i) {
        int v = hexValue(text[pos + static_cast<std::size_t>(i)]);
        if (v < 0)
            return false;
        value = value * 16 + static_cast<std::uint32_t>(v);
    }
    return true;
}

bool parseGuid(const std::wstring& text, GUID& out) {
    // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
    if (text.size() != 38 || text[0] != L'{' || text[37] != L'}' || text[9] != L'-' || text[14] != L'-' ||
        text[19] != L'-' || text[24] != L'-')
        return false;
    GUID g{};
    std::uint32_t v = 0;
    if (!readHex(text, 1, 8, v))
        return false;
    g.Data1 = v;
    if (!readHex(text, 10, 4, v))
        return false;
    g.Data2 = static_cast<std::uint16_t>(v);
    if (!readHex(text, 15, 4, v))
        return false;
    g.Data3 = static_cast<std::uint16_t>(v);
    // Positions of the two-digit bytes. The step from 22 to 25 skips the dash at 24.
    const std::size_t bytePos[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (int i = 0; i < 8; ++i) {
        if (!readHex(text, bytePos[i], 2, v))
            return false;
        g.Data4[i] = static_cast<std::uint8_t>(v);
    }
    out = g;
    return true;
}

std::wstring wideOf(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

}  // namespace

std::string guidToString(REFGUID guid) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(guid.Data1), static_cast<unsigned>(guid.Data2),
                  static_cast<unsigned>(guid.Data3), guid.Data4[0], guid.Data4[1], guid.Data4[2],
                  guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return buffer;
}

bool guidFromString(const std::string& text, GUID& guid) {
    return parseGuid(wideOf(text), guid);
}

}  // namespace com

int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int bufferLength) {
    const std::string text = com::guidToString(guid);
    // 38 characters plus the NUL make 39. A smaller buffer is left untouched and gives 0.
    const int needed = static_cast<int>(text.size()) + 1;
    if (buffer == nullptr || bufferLength < needed)
        return 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        buffer[i] = static_cast<wchar_t>(text[i]);
    buffer[text.size()] = L'\0';
    return needed;
}

HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid) {
    if (clsid == nullptr)
        return E_INVALIDARG;
    // The null test must come first, because parseGuid builds a std::wstring from the pointer.
    if (text == nullptr || !com::parseGuid(text, *clsid))
        return CO_E_CLASSSTRING;
    return NOERROR;
}

HRESULT IIDFromString(LPCOLESTR text, IID* iid) {
    if (iid == nullptr || text == nullptr || !com::parseGuid(text, *iid))
        return E_INVALIDARG;
    return S_OK;
}

HRESULT CoCreateGuid(GUID* guid) {
    if (guid == nullptr)
        return E_INVALIDARG;
    // One engine for each thread, so no lock is needed.
    static thread_local std::mt19937_64 engine{std::random_device{}()};
    std::uint64_t high = engine();
    std::uint64_t low = engine();
    guid->Data1 = static_cast<std::uint32_t>(high >> 32);
    guid->Data2 = static_cast<std::uint16_t>(high >> 16);
    // Keeps 12 random bits and sets the top four to version 4: low bits 0xABC give 0x4ABC.
    guid->Data3 = static_cast<std::uint16_t>((high & 0x0FFF) | 0x4000);
    for (int i = 0; i < 8; ++i)
        guid->Data4[i] = static_cast<std::uint8_t>(low >> (56 - 8 * i));
    // The top two bits become binary 10, the variant mark: 0xFF turns into 0xBF.
    guid->Data4[0] = static_cast<std::uint8_t>((guid->Data4[0] & 0x3F) | 0x80);
    return S_OK;
}
