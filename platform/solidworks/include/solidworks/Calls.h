#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "com/ComTypes.h"
#include "platform/Visibility.h"

namespace sw {

// What one member call answers: its failure result, success with nothing (a null interface, text or
// array), or success with its value.
enum class Outcome { Value, Null, Fail };

struct Answer {
    Outcome outcome{Outcome::Value};
    HRESULT result{S_OK};

    bool failed() const { return outcome == Outcome::Fail; }
    bool null() const { return outcome == Outcome::Null; }
};

// One call as the log keeps it: the member ("IModelDoc2::GetTitle") and the object it was asked of.
struct CallRecord {
    std::string member;
    std::string object;
};

// A planned answer other than the value: for one member, on every object or one, after letting
// `passFirst` matching calls through, `times` times (-1: every later call).
struct CallRule {
    std::string member;
    std::string object;  // empty: any object
    Outcome outcome{Outcome::Fail};
    HRESULT result{E_FAIL};
    int passFirst{0};
    int times{-1};
    int seen{0};
    int applied{0};
};

// The process-wide call log and failure plan of the stand-in: every member of every interface asks
// here first, so a test can make any call fail or answer null, per member and per object, and a sweep
// can fail the k-th call of a run alone.
class VYR_VISIBLE Calls {
  public:
    // Forgets the log, the counts and every rule.
    static void reset();

    static void fail(const std::string& member, const std::string& object = "", HRESULT result = E_FAIL);
    static void answerNull(const std::string& member, const std::string& object = "");
    static void failAfter(const std::string& member, int passFirst, int times = -1,
                          const std::string& object = "", HRESULT result = E_FAIL);
    static void addRule(const CallRule& rule);
    // The call with this number (1 = the first logged after the last reset or clearLog) fails.
    static void failCallNumber(std::size_t number, HRESULT result = E_FAIL);
    // The call with this number succeeds with nothing.
    static void answerNullAtCallNumber(std::size_t number);

    // Logs the call and gives its answer.
    static Answer enter(const char* member, const std::string& object);

    // Off: calls are numbered and answered but not recorded, so a long run (a benchmark) keeps no log;
    // count() then answers 0. On after reset().
    static void keepLog(bool on);

    // Whether the object of a call matters now (the log is kept, or a rule names an object).
    static bool needsObjects();

    static const std::vector<CallRecord>& log();
    static void clearLog();
    static std::size_t total();
    static std::size_t count(const std::string& member);
    static std::size_t count(const std::string& member, const std::string& object);
};

}  // namespace sw
