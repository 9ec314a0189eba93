#pragma once

#include <string>

#include "platform/Visibility.h"

namespace platform {

// Sets the local code page for one scope and restores the previous one after it.
class VYR_VISIBLE ScopedCodePage {
  public:
    explicit ScopedCodePage(const std::string& name);
    ~ScopedCodePage();
    ScopedCodePage(const ScopedCodePage&) = delete;
    ScopedCodePage& operator=(const ScopedCodePage&) = delete;

  private:
    std::string previous_;
};

}  // namespace platform
