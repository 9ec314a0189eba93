/*
 * Decides which calls should fail: fail and failCall add rules, and take checks a call against
 * them in the order added, returning the first rule that fires.
 */
#include "inventor/Faults.h"

namespace inventor {

namespace {

bool matches(const std::string& wanted, const std::string& actual) {
    return wanted.empty() || wanted == "*" || wanted == actual;
}

}  // namespace

// "Face.Name" sets class Face and member Name, split at the first dot; without a dot the rule fits
// that member of any class.
FailureRule& Faults::fail(const std::string& member, FailureKind kind, const std::string& object) {
    FailureRule rule;
    const std::size_t dot = member.find('.');
    if (dot == std::string::npos) {
        rule.member = member;
    } else {
        rule.className = member.substr(0, dot);
        rule.member = member.substr(dot + 1);
    }
    rule.object = object;
    rule.kind = kind;
    rules_.push_back(rule);
    return rules_.back();
}

FailureRule& Faults::failCall(std::size_t callNumber, FailureKind kind) {
    FailureRule rule;
    rule.callNumber = callNumber;
    rule.kind = kind;
    rules_.push_back(rule);
    return rules_.back();
}

std::optional<FailureRule> Faults::take(const std::string& className, const std::string& member,
                                        const std::string& object, std::size_t callNumber) {
    for (FailureRule& rule : rules_) {
        // A rule with a call number ignores the names.
        if (rule.callNumber != 0) {
            if (rule.callNumber != callNumber)
                continue;
        } else if (!matches(rule.className, className) || !matches(rule.member, member) ||
                   !matches(rule.object, object)) {
            continue;
        }
        // Counts matches even when the call passes: passFirst 2 and times 1 let two calls through,
        // fail the third and pass later ones. A negative times never runs out.
        ++rule.seen;
        if (rule.seen <= rule.passFirst)
            continue;
        if (rule.times >= 0 && rule.failed >= rule.times)
            continue;
        ++rule.failed;
        return rule;
    }
    return std::nullopt;
}

}  // namespace inventor
