#pragma once

#include <string>

namespace testsupport {

// Switches the C locale of the process (LC_ALL) to one that writes numbers with a decimal comma,
// for one scope. Such a locale exists only where it was installed (scripts/install-deps generates
// de_DE.UTF-8); a test asks active() and skips, saying so, when there is none.
class CommaLocale {
  public:
    CommaLocale();
    ~CommaLocale();
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool active() const { return !name_.empty(); }
    // The locale in use, empty when none with a decimal comma exists here.
    const std::string& name() const { return name_; }

  private:
    std::string previous_;
    std::string name_;
};

}  // namespace testsupport
