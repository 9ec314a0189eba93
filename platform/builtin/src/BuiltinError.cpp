#include "builtin/BuiltinError.h"

namespace Brontheim::builtin {

BuiltinError::BuiltinError(const std::string& message) : std::runtime_error(message) {}

BuiltinError::~BuiltinError() = default;

}  // namespace Brontheim::builtin
