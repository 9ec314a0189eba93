/*
 * Decides which toolkit calls fail, from rules kept in the order they were added, and counts
 * logged messages by key. A call is checked against the rules until one fires; that rule gives the
 * status, and the rules after it do not count the call.
 */
#include "creo/Failures.h"

#include "creo/MessageLog.h"

namespace creo {

void Failures::fail(const std::string& call, const std::string& object, ProError status) {
    FailureRule rule;
    rule.call = call;
    rule.object = object;
    rule.status = status;
    rules_.push_back(rule);
}

void Failures::failAfter(const std::string& call, int passFirst, int times, const std::string& object) {
    FailureRule rule;
    rule.call = call;
    rule.object = object;
    rule.passFirst = passFirst;
    rule.times = times;
    rules_.push_back(rule);
}

void Failures::failTimes(const std::string& call, int times, const std::string& object) {
    failAfter(call, 0, times, object);
}

int Failures::given() const {
    int failed = 0;
    for (const FailureRule& rule : rules_)
        failed += rule.failed;
    return failed;
}

// The object key is built at most once, and only when a rule for this call names an object.
ProError Failures::check(const char* call, const std::function<std::string()>& objectKey) {
    std::string key;
    bool haveKey = false;
    for (FailureRule& rule : rules_) {
        if (rule.call != call)
            continue;
        if (!rule.object.empty()) {
            if (!haveKey) {
                key = objectKey();
                haveKey = true;
            }
            if (rule.object != key)
                continue;
        }
        ++rule.seen;
        // With passFirst 2 and times 1, calls one and two pass, the third fails and the fourth
        // passes again. A negative times sets no limit.
        if (rule.seen <= rule.passFirst)
            continue;
        if (rule.times >= 0 && rule.failed >= rule.times)
            continue;
        ++rule.failed;
        return rule.status;
    }
    return PRO_TK_NO_ERROR;
}

std::size_t MessageLog::count(const std::string& key) const {
    std::size_t n = 0;
    for (const MessageEntry& entry : entries_)
        if (entry.key == key)
            ++n;
    return n;
}

}  // namespace creo
