#pragma once

#include <string>

#include "com/ComTypes.h"

// The COM error of the compiler's COM support: what a failed call through a smart interface raises.
// Catch sites of the add-ins dispatch on this type.
class _com_error {
  public:
    explicit _com_error(HRESULT hr) : hr_(hr) {}
    HRESULT Error() const { return hr_; }
    // The result in the "0x8XXXXXXX" form, for log lines.
    std::string ErrorText() const {
        static const char digits[] = "0123456789ABCDEF";
        std::string text = "0x";
        for (int shift = 28; shift >= 0; shift -= 4)
            text += digits[(static_cast<std::uint32_t>(hr_) >> shift) & 0xF];
        return text;
    }

  private:
    HRESULT hr_;
};

[[noreturn]] inline void _com_raise_error(HRESULT hr) {
    throw _com_error(hr);
}

[[noreturn]] inline void _com_issue_error(HRESULT hr) {
    _com_raise_error(hr);
}
