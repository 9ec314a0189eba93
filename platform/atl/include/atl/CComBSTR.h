/*
 * Manages the lifetime of a COM string so that C++ code can build, copy and hand it over without
 * freeing it by hand. Copies go through one allocation helper and releases through Empty, while
 * Attach and Detach pass ownership without copying.
 */
#pragma once

#include <string>
#include <utility>

#include "atl/CAtlException.h"
#include "com/Bstr.h"

namespace atl {

// Owns one BSTR (`m_str`, null for the empty text). A text that cannot be allocated throws
// CAtlException(E_OUTOFMEMORY).
class CComBSTR {
  public:
    CComBSTR() = default;
    CComBSTR(const OLECHAR* text) : m_str(allocate(text, text != nullptr ? length(text) : 0)) {}
    CComBSTR(const std::wstring& text) : m_str(allocate(text.data(), text.size())) {}
    CComBSTR(const CComBSTR& other) : m_str(other.Copy()) {}
    CComBSTR(CComBSTR&& other) noexcept : m_str(std::exchange(other.m_str, nullptr)) {}
    ~CComBSTR() { Empty(); }

    CComBSTR& operator=(const CComBSTR& other) {
        if (this != &other) {
            // Copied before the old text is freed, so a throwing allocation leaves this object
            // unchanged.
            BSTR copy = other.Copy();
            Empty();
            m_str = copy;
        }
        return *this;
    }
    CComBSTR& operator=(CComBSTR&& other) noexcept {
        // The old text moves to the other object and is freed with it.
        std::swap(m_str, other.m_str);
        return *this;
    }
    CComBSTR& operator=(const OLECHAR* text) { return *this = CComBSTR(text); }

    operator BSTR() const { return m_str; }
    // Gives out the slot without freeing its content, so empty the object before a call that
    // overwrites it.
    BSTR* operator&() { return &m_str; }
    bool operator!() const { return m_str == nullptr; }
    // Compares contents with their lengths, so null equals a zero-length text.
    bool operator==(const CComBSTR& other) const { return str() == other.str(); }
    bool operator!=(const CComBSTR& other) const { return !(*this == other); }

    UINT Length() const { return SysStringLen(m_str); }
    std::wstring str() const { return m_str != nullptr ? std::wstring(m_str, Length()) : std::wstring(); }
    BSTR Copy() const { return m_str != nullptr ? allocate(m_str, Length()) : nullptr; }
    HRESULT CopyTo(BSTR* target) const {
        if (target == nullptr)
            return E_POINTER;
        *target = Copy();
        return S_OK;
    }
    void Empty() { SysFreeString(std::exchange(m_str, nullptr)); }
    void Attach(BSTR text) {
        Empty();
        m_str = text;
    }
    BSTR Detach() { return std::exchange(m_str, nullptr); }
    HRESULT Append(const OLECHAR* text) {
        if (text == nullptr)
            return S_OK;
        const std::wstring joined = str() + text;
        BSTR made = SysAllocStringLen(joined.data(), static_cast<UINT>(joined.size()));
        if (made == nullptr)
            return E_OUTOFMEMORY;
        // The joined text is already complete, so the argument may point into this string, and a
        // failed allocation keeps the old text.
        Empty();
        m_str = made;
        return S_OK;
    }

    BSTR m_str = nullptr;

  private:
    static std::size_t length(const OLECHAR* text) { return std::char_traits<OLECHAR>::length(text); }
    static BSTR allocate(const OLECHAR* text, std::size_t count) {
        // Only a null pointer yields null; a zero-length text still gets a BSTR.
        if (text == nullptr)
            return nullptr;
        BSTR made = SysAllocStringLen(text, static_cast<UINT>(count));
        if (made == nullptr)
            AtlThrow(E_OUTOFMEMORY);
        return made;
    }
};

}  // namespace atl
