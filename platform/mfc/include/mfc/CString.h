#pragma once

#include <string>

#include "platform/Visibility.h"
#include "win32/WinTypes.h"

namespace mfc {

// MFC's wide text: a type of its own, distinct from std::string and std::wstring, since the
// add-ins throw it as their message texts and catch sites tell it apart by type.
class VYR_VISIBLE CString {
  public:
    CString() = default;
    CString(const wchar_t* text) : text_(text != nullptr ? text : L"") {}
    explicit CString(std::wstring text) : text_(std::move(text)) {}

    // The text of string `id` in the current module state's resources; false (and empty) when
    // there is none.
    bool LoadString(UINT id);
    bool LoadString(HINSTANCE resources, UINT id);

    int GetLength() const { return static_cast<int>(text_.size()); }
    bool IsEmpty() const { return text_.empty(); }
    void Empty() { text_.clear(); }
    // Replaces every occurrence; gives the number replaced.
    int Replace(const wchar_t* oldText, const wchar_t* newText);
    int Find(const wchar_t* part, int start = 0) const;
    int ReverseFind(wchar_t character) const;
    CString Left(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;

    operator const wchar_t*() const { return text_.c_str(); }
    const std::wstring& str() const { return text_; }

    CString& operator+=(const CString& other) {
        text_ += other.text_;
        return *this;
    }
    CString& operator+=(const wchar_t* other) {
        text_ += other;
        return *this;
    }
    friend CString operator+(CString a, const CString& b) { return a += b; }
    friend CString operator+(CString a, const wchar_t* b) { return a += b; }
    friend bool operator==(const CString& a, const CString& b) { return a.text_ == b.text_; }
    friend bool operator!=(const CString& a, const CString& b) { return a.text_ != b.text_; }

  private:
    std::wstring text_;
};

}  // namespace mfc
