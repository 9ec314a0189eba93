#pragma once

#include <initializer_list>
#include <map>
#include <string>

#include "platform/Visibility.h"

namespace platform {

// Installs a snapshot for one scope (a test) and puts back what was there before.
class VYR_VISIBLE ScopedEnvironment {
  public:
    explicit ScopedEnvironment(
        std::initializer_list<std::pair<const std::string, std::string>> variables = {});
    explicit ScopedEnvironment(std::map<std::string, std::string> variables);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  private:
    bool hadSnapshot_ = false;
    std::map<std::string, std::string> previous_;
};

}  // namespace platform
