#pragma once

#include <functional>
#include <string>
#include <vector>

#include "creo_toolkit/Types.h"
#include "platform/Visibility.h"

namespace creo {

// Failures a test asks for: a toolkit call by name, for every object or for one. Object keys: a
// model by its name ("BOLT"); a component feature by owner and id ("ASM:12"); a component path by
// owner and ids ("ASM:12/3"); a coordinate system by model and name ("BOLT:CS0").
struct FailureRule {
    std::string call;
    std::string object;  // empty: any object
    int passFirst = 0;   // matching calls that still succeed before failures start
    int times = -1;      // failures then; -1: every later call
    ProError status = PRO_TK_GENERAL_ERROR;
    int seen = 0;
    int failed = 0;
};

class VYR_VISIBLE Failures {
  public:
    void fail(const std::string& call, const std::string& object = "",
              ProError status = PRO_TK_GENERAL_ERROR);
    // The first `passFirst` matching calls succeed, then `times` fail (-1: all).
    void failAfter(const std::string& call, int passFirst, int times = -1, const std::string& object = "");
    void failTimes(const std::string& call, int times, const std::string& object = "");
    void clear() { rules_.clear(); }
    bool empty() const { return rules_.empty(); }
    // How many calls the rules have failed so far.
    int given() const;

    // The status a call on an object must give; `objectKey` is asked only when a rule names it.
    ProError check(const char* call, const std::function<std::string()>& objectKey);

  private:
    std::vector<FailureRule> rules_;
};

}  // namespace creo
