#include "platform/Environment.h"

#include <cstdlib>
#include <mutex>

#include "platform/ScopedEnvironment.h"

namespace platform {
namespace {

struct EnvironmentState {
    std::mutex mutex;
    bool snapshot = false;
    std::map<std::string, std::string> variables;
};

EnvironmentState& state() {
    static EnvironmentState s;
    return s;
}

}  // namespace

std::optional<std::string> Environment::get(const std::string& name) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.snapshot) {
        auto it = s.variables.find(name);
        if (it == s.variables.end())
            return std::nullopt;
        return it->second;
    }
    const char* value = std::getenv(name.c_str());
    if (value == nullptr)
        return std::nullopt;
    return std::string(value);
}

std::string Environment::value(const std::string& name) {
    return get(name).value_or(std::string());
}

bool Environment::isSet(const std::string& name) {
    return get(name).has_value();
}

void Environment::set(const std::string& name, const std::string& value) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.snapshot) {
        s.variables[name] = value;
    } else {
        ::setenv(name.c_str(), value.c_str(), 1);
    }
}

void Environment::unset(const std::string& name) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.snapshot) {
        s.variables.erase(name);
    } else {
        ::unsetenv(name.c_str());
    }
}

void Environment::useSnapshot(std::map<std::string, std::string> variables) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.snapshot = true;
    s.variables = std::move(variables);
}

void Environment::useProcess() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.snapshot = false;
    s.variables.clear();
}

bool Environment::usingSnapshot() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.snapshot;
}

ScopedEnvironment::ScopedEnvironment(
    std::initializer_list<std::pair<const std::string, std::string>> variables)
    : ScopedEnvironment(std::map<std::string, std::string>(variables)) {}

ScopedEnvironment::ScopedEnvironment(std::map<std::string, std::string> variables) {
    auto& s = state();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        hadSnapshot_ = s.snapshot;
        previous_ = s.variables;
    }
    Environment::useSnapshot(std::move(variables));
}

ScopedEnvironment::~ScopedEnvironment() {
    if (hadSnapshot_) {
        Environment::useSnapshot(std::move(previous_));
    } else {
        Environment::useProcess();
    }
}

}  // namespace platform
