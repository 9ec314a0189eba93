#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "inventor/FailureRule.h"
#include "platform/Visibility.h"

namespace inventor {

// The failures a test asked for; every object of a session consults them before it answers.
class VYR_VISIBLE Faults {
  public:
    // `member` as "Class.Member", "Member", "Class.*" or "*"; `object` an object key or empty.
    FailureRule& fail(const std::string& member, FailureKind kind = FailureKind::Hresult,
                      const std::string& object = "");
    // The `callNumber`-th call the session answers (counted from 1) fails, whatever it is.
    FailureRule& failCall(std::size_t callNumber, FailureKind kind = FailureKind::Hresult);
    void clear() { rules_.clear(); }
    bool empty() const { return rules_.empty(); }

    // The rule that makes this call fail now, if any.
    std::optional<FailureRule> take(const std::string& className, const std::string& member,
                                    const std::string& object, std::size_t callNumber);

  private:
    std::deque<FailureRule> rules_;  // a deque keeps handed-out references valid
};

}  // namespace inventor
