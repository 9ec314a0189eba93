#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "com/ComTypes.h"
#include "inventor/FailureKind.h"

namespace inventor {

// One failure a test asked for. A rule names a member as "Class.Member", "Member" (any class),
// "Class.*" (every member of that class) or "*", and optionally one object by its key; or it names the
// n-th call the session answers (a sweep). "QueryInterface" and "GetIDsOfNames" are members too.
struct FailureRule {
    std::string className;       // empty: any class
    std::string member;          // empty: any member
    std::string object;          // empty: any object
    std::size_t callNumber = 0;  // non-zero: only that call of the session, counted from 1
    FailureKind kind = FailureKind::Hresult;
    HRESULT result = hresultOf(0x80004005u);  // E_FAIL
    std::wstring description = L"Stand-in failure";
    int passFirst = 0;  // matching calls that still succeed first
    int times = -1;     // failures then; -1: every later matching call
    int seen = 0;
    int failed = 0;

    FailureRule& withResult(HRESULT value) {
        result = value;
        return *this;
    }
    FailureRule& describing(std::wstring text) {
        description = std::move(text);
        return *this;
    }
    FailureRule& after(int calls) {
        passFirst = calls;
        return *this;
    }
    FailureRule& only(int count) {
        times = count;
        return *this;
    }
};

}  // namespace inventor
