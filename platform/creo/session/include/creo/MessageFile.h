#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/Visibility.h"

namespace creo {

// A message file of a plug-in's text folder: groups of lines
//   key            (the key as the plug-in names it, placeholder included: "Hello %0s")
//   text           (what is shown; "%0s" / "%0w" stand for the argument)
//   translation    (optional; empty or absent)
//   #              (a line starting with "#" ends the group)
// The file is UTF-8; blank lines and "#" lines between groups are skipped.
class VYR_VISIBLE MessageFile {
  public:
    // Null when the file cannot be read.
    static std::optional<MessageFile> read(const std::string& path);
    static MessageFile parse(const std::string& content);

    const std::wstring* text(const std::string& key) const;
    std::size_t size() const { return texts_.size(); }
    const std::map<std::string, std::wstring>& texts() const { return texts_; }

    // The text with every "%0s" and "%0w" replaced by the argument.
    static std::wstring fill(const std::wstring& text, const std::wstring& argument);

  private:
    std::map<std::string, std::wstring> texts_;
};

}  // namespace creo
