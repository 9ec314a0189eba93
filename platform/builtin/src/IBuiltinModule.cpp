#include "builtin/IBuiltinModule.h"

namespace Brontheim::builtin {

// Defined here so that every module shares the one type identity of the host's library.
IBuiltinModule::~IBuiltinModule() = default;

}  // namespace Brontheim::builtin
