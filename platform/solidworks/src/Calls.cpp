/*
 * Decides, for each call reported by member name and object text, whether it goes through, fails
 * or answers null. Set-up methods store rules, or a single call number, in one process-wide state;
 * enter then checks every incoming call against that state. The number is tested before the rules,
 * and the rules in the order they were added. Set-up has to come before the calls it should
 * affect, and reset returns everything to the defaults.
 */
#include "solidworks/Calls.h"

namespace sw {

namespace {

// A failingNumber of 0 means no call number is chosen, because total is already 1 when the first
// call is compared.
struct CallState {
    std::vector<CallRecord> log;
    std::vector<CallRule> rules;
    std::size_t total{0};
    bool keepLog{true};
    std::size_t failingNumber{0};
    HRESULT failingResult{E_FAIL};
    Outcome failingOutcome{Outcome::Fail};
};

CallState& state() {
    static CallState calls;
    return calls;
}

}  // namespace

// Assigning a fresh state also drops the rules with their counters and turns logging back on;
// clearLog does much less.
void Calls::reset() {
    state() = CallState();
}

void Calls::fail(const std::string& member, const std::string& object, HRESULT result) {
    CallRule rule;
    rule.member = member;
    rule.object = object;
    rule.result = result;
    addRule(rule);
}

void Calls::answerNull(const std::string& member, const std::string& object) {
    CallRule rule;
    rule.member = member;
    rule.object = object;
    rule.outcome = Outcome::Null;
    rule.result = S_OK;
    addRule(rule);
}

// With passFirst 2 and times 1, matching calls 1 and 2 go through, call 3 gets the result, and
// call 4 onwards goes through again.
void Calls::failAfter(const std::string& member, int passFirst, int times, const std::string& object,
                      HRESULT result) {
    CallRule rule;
    rule.member = member;
    rule.object = object;
    rule.passFirst = passFirst;
    rule.times = times;
    rule.result = result;
    addRule(rule);
}

void Calls::addRule(const CallRule& rule) {
    state().rules.push_back(rule);
}

// Shares one slot with answerNullAtCallNumber, so the later of the two calls replaces the earlier.
// The number counts calls to any member since the last reset or clearLog.
void Calls::failCallNumber(std::size_t number, HRESULT result) {
    state().failingNumber = number;
    state().failingResult = result;
    state().failingOutcome = Outcome::Fail;
}

void Calls::answerNullAtCallNumber(std::size_t number) {
    state().failingNumber = number;
    state().failingResult = S_OK;
    state().failingOutcome = Outcome::Null;
}

Answer Calls::enter(const char* member, const std::string& object) {
    CallState& calls = state();
    ++calls.total;
    if (calls.keepLog)
        calls.log.push_back(CallRecord{member, object});
    if (calls.failingNumber != 0 && calls.total == calls.failingNumber)
        return Answer{calls.failingOutcome, calls.failingResult};
    // The first rule that still has something to answer wins. A rule that is passing or used up
    // lets the search go on, while rules behind the winner do not count this call as seen.
    for (CallRule& rule : calls.rules) {
        // An empty object in a rule matches calls on every object.
        if (rule.member != member || (!rule.object.empty() && rule.object != object))
            continue;
        ++rule.seen;
        if (rule.seen <= rule.passFirst)
            continue;
        // A negative times sets no limit.
        if (rule.times >= 0 && rule.applied >= rule.times)
            continue;
        ++rule.applied;
        return Answer{rule.outcome, rule.result};
    }
    return Answer{};
}

// This is the live list: later calls add to it and clearLog empties it, so copy it to keep a
// snapshot.
const std::vector<CallRecord>& Calls::log() {
    return state().log;
}

// The object text matters only to the log and to rules that name an object. When this is false, a
// caller can skip building it without changing what enter answers.
bool Calls::needsObjects() {
    if (state().keepLog)
        return true;
    for (const CallRule& rule : state().rules)
        if (!rule.object.empty())
            return true;
    return false;
}

void Calls::keepLog(bool on) {
    state().keepLog = on;
}

// Rules, their counters and a chosen call number survive. After this, failCallNumber(3) refers to
// the third call from here on.
void Calls::clearLog() {
    state().log.clear();
    state().total = 0;
}

std::size_t Calls::total() {
    return state().total;
}

// Counts from the log, so calls made while logging was off are missing here although total
// includes them.
std::size_t Calls::count(const std::string& member) {
    std::size_t n = 0;
    for (const CallRecord& record : state().log)
        if (record.member == member)
            ++n;
    return n;
}

std::size_t Calls::count(const std::string& member, const std::string& object) {
    std::size_t n = 0;
    for (const CallRecord& record : state().log)
        if (record.member == member && record.object == object)
            ++n;
    return n;
}

}  // namespace sw
