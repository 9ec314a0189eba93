#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "inventor/CallRecord.h"
#include "platform/Visibility.h"

namespace inventor {

// What the session's objects were asked, in order, and how often each member was asked. Records can
// be switched off for long runs; the counts are always kept.
class VYR_VISIBLE CallLog {
  public:
    void add(const CallRecord& record);
    void clear();
    void setRecording(bool on) { recording_ = on; }

    const std::vector<CallRecord>& records() const { return records_; }
    std::size_t total() const { return total_; }
    // Calls of "Class.Member", or of "Member" on any class.
    std::size_t count(const std::string& member) const;
    // One line per record: "Class.Member [object] -> hr", for failure messages of tests.
    std::string text() const;

  private:
    bool recording_ = true;
    std::size_t total_ = 0;
    std::vector<CallRecord> records_;
    std::map<std::string, std::size_t> byQualified_;
    std::map<std::string, std::size_t> byMember_;
};

}  // namespace inventor
