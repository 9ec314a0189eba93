#pragma once

#include <string>
#include <vector>

#include "cppmicroservices/BundleContext.h"
#include "platform/Visibility.h"

// What the probe bundle records of the runtime's calls, and how a test makes it misbehave.
struct ProbeState {
    std::vector<std::string> events;
    cppmicroservices::BundleContext* context = nullptr;
    bool failInitialize = false;
    bool answerNoInstance = false;
};

extern "C" VYR_VISIBLE ProbeState* probe_state();
