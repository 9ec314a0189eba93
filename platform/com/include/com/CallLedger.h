#pragma once

#include <map>
#include <string>

#include "com/ComTypes.h"
#include "platform/Visibility.h"

namespace com {

// The calls one stand-in object answered, by name, and the failures due for them: a test can fail
// the next calls of one name, or the k-th call of it alone.
class VYR_VISIBLE CallLedger {
  public:
    // The next `count` calls of `call` fail with `result`.
    void failNext(const std::string& call, HRESULT result, int count = 1);
    // Call number `k` (counted from 1 over the whole life of the ledger) of `call` fails with `result`.
    void failCall(const std::string& call, int k, HRESULT result);
    void clearFailures();

    // Counts one call of `call` and gives the failure due for it, S_OK when none.
    HRESULT answer(const std::string& call);
    int calls(const std::string& call) const;
    int totalCalls() const;

  private:
    struct Due {
        HRESULT result = E_FAIL;
        int count = 0;
    };
    std::map<std::string, int> calls_;
    std::map<std::string, Due> next_;
    std::map<std::pair<std::string, int>, HRESULT> atCall_;
};

}  // namespace com
