/*
 * Brackets a call: begin numbers it and asks the rules for a failure, end logs the outcome.
 */
#include "inventor/CallMonitor.h"

namespace inventor {

std::optional<FailureRule> CallMonitor::begin(const std::string& className, const std::string& member,
                                              const std::string& object) {
    // Raised first, so the rules see a number that includes this call.
    ++calls_;
    return faults_.take(className, member, object, calls_);
}

void CallMonitor::end(const std::string& className, const std::string& member, const std::string& object,
                      DISPID dispId, WORD flags, HRESULT result) {
    log_.add(CallRecord{className, member, object, dispId, flags, result});
}

}  // namespace inventor
