#pragma once

#include <string>

// How a walk of the translator ends early. Both reach the add-in as the text alone; on their way out
// a message for the user closes every open element, while a failed call closes only an open
// constraint element, so the file shows where the call failed.
struct CallFailure {
    std::string text;  // "  IGetModelDoc failed"
};

struct UserMessage {
    std::string text;  // "Resolve all components and try again."
};

// The failure text of a call the walk cannot do without.
[[noreturn]] inline void ThrowCallFailure(const char* call) {
    throw CallFailure{std::string("  ") + call + " failed"};
}
