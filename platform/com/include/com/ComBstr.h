#pragma once

#include <string>
#include <utility>

#include "com/Bstr.h"

namespace com {

// Owns one BSTR and frees it when it goes. An allocation that fails leaves it null; `ok` tells.
class ComBstr {
  public:
    ComBstr() = default;
    explicit ComBstr(const wchar_t* text) : text_(text != nullptr ? SysAllocString(text) : nullptr) {}
    explicit ComBstr(const std::wstring& text)
        : text_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
    ComBstr(const ComBstr& other)
        : text_(other.text_ != nullptr ? SysAllocStringLen(other.text_, other.length()) : nullptr) {}
    ComBstr(ComBstr&& other) noexcept : text_(std::exchange(other.text_, nullptr)) {}
    ComBstr& operator=(ComBstr other) noexcept {
        std::swap(text_, other.text_);
        return *this;
    }
    ~ComBstr() { reset(); }

    BSTR get() const { return text_; }
    bool ok() const { return text_ != nullptr; }
    UINT length() const { return SysStringLen(text_); }
    std::wstring str() const { return text_ != nullptr ? std::wstring(text_, length()) : std::wstring(); }

    void reset() { SysFreeString(std::exchange(text_, nullptr)); }
    void attach(BSTR text) {
        reset();
        text_ = text;
    }
    BSTR detach() { return std::exchange(text_, nullptr); }
    // For an out parameter: frees what is held and gives the address to fill.
    BSTR* put() {
        reset();
        return &text_;
    }

  private:
    BSTR text_ = nullptr;
};

}  // namespace com
