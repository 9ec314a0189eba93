#pragma once

#include <string>
#include <vector>

#include "platform/Visibility.h"

namespace creo {

// The message area: every message shown, in order.
struct MessageEntry {
    std::wstring messageFile;
    std::string key;
    // The key's argument: a narrow text as passed (local code page), a wide one as UTF-8.
    std::string argument;
    bool hasArgument = false;
};

class VYR_VISIBLE MessageLog {
  public:
    void add(MessageEntry entry) { entries_.push_back(std::move(entry)); }
    const std::vector<MessageEntry>& entries() const { return entries_; }
    std::size_t count(const std::string& key) const;
    void clear() { entries_.clear(); }

  private:
    std::vector<MessageEntry> entries_;
};

}  // namespace creo
