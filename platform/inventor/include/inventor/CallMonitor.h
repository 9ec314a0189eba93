#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "inventor/CallLog.h"
#include "inventor/Faults.h"
#include "platform/Visibility.h"

namespace inventor {

// Shared by every object of one session: numbers the calls, records them and decides failures.
class VYR_VISIBLE CallMonitor {
  public:
    Faults& faults() { return faults_; }
    CallLog& log() { return log_; }
    const CallLog& log() const { return log_; }

    // Numbers a new call and gives the failure due for it, if any.
    std::optional<FailureRule> begin(const std::string& className, const std::string& member,
                                     const std::string& object);
    void end(const std::string& className, const std::string& member, const std::string& object,
             DISPID dispId, WORD flags, HRESULT result);
    std::size_t callsAnswered() const { return calls_; }

  private:
    Faults faults_;
    CallLog log_;
    std::size_t calls_ = 0;
};

}  // namespace inventor
