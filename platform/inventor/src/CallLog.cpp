/*
 * Tallies member calls and, while recording is on, also keeps their full records. The counts grow
 * whether or not records are kept, so count works with recording off, while text prints only what
 * was recorded.
 */
#include "inventor/CallLog.h"

#include <cstdio>

namespace inventor {

void CallLog::add(const CallRecord& record) {
    ++total_;
    ++byQualified_[record.className + "." + record.member];
    ++byMember_[record.member];
    if (recording_)
        records_.push_back(record);
}

void CallLog::clear() {
    total_ = 0;
    records_.clear();
    byQualified_.clear();
    byMember_.clear();
}

std::size_t CallLog::count(const std::string& member) const {
    // A dot selects the qualified table: "Parameter.Value" counts one class, "Value" that member
    // over all classes.
    const auto& table = member.find('.') == std::string::npos ? byMember_ : byQualified_;
    const auto found = table.find(member);
    return found == table.end() ? 0 : found->second;
}

std::string CallLog::text() const {
    std::string out;
    for (const CallRecord& record : records_) {
        char result[16];
        std::snprintf(result, sizeof result, "%08X", static_cast<unsigned>(record.result));
        out += record.className + "." + record.member + " [" + record.object + "] -> " + result + "\n";
    }
    return out;
}

}  // namespace inventor
