#pragma once

#include <stdexcept>
#include <string>

#include "platform/Visibility.h"

namespace Brontheim::builtin {

// Raised by the host's builtin services.
class VYR_VISIBLE BuiltinError : public std::runtime_error {
  public:
    explicit BuiltinError(const std::string& message);
    ~BuiltinError() override;
};

}  // namespace Brontheim::builtin
