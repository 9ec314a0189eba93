/*
 * Counts calls by name and hands out the results planned for them, either for the next few calls
 * or for one call picked by its number.
 */
#include "com/CallLedger.h"

namespace com {

void CallLedger::failNext(const std::string& call, HRESULT result, int count) {
    next_[call] = Due{result, count};
}

void CallLedger::failCall(const std::string& call, int k, HRESULT result) {
    atCall_[{call, k}] = result;
}

void CallLedger::clearFailures() {
    next_.clear();
    atCall_.clear();
}

HRESULT CallLedger::answer(const std::string& call) {
    const int number = ++calls_[call];
    // Numbers start at 1, and clearFailures does not reset them. A result planned for this very
    // number wins and uses up none of the failNext count.
    const auto at = atCall_.find({call, number});
    if (at != atCall_.end())
        return at->second;
    const auto due = next_.find(call);
    if (due == next_.end())
        return S_OK;
    const HRESULT result = due->second.result;
    if (--due->second.count <= 0)
        next_.erase(due);
    return result;
}

int CallLedger::calls(const std::string& call) const {
    const auto it = calls_.find(call);
    return it != calls_.end() ? it->second : 0;
}

int CallLedger::totalCalls() const {
    int total = 0;
    for (const auto& entry : calls_)
        total += entry.second;
    return total;
}

}  // namespace com
