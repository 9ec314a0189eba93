#pragma once

#include <string>
#include <unordered_map>

#include "builtin/BuiltinTypes.h"

namespace Brontheim::builtin::_vyr_tvi_builtinimpl_ {

// The module's registrations, one table per look-up; made on first use and kept for the process.
// Both stay empty: the bindings register their package themselves.
using WideNameTable = std::unordered_map<std::wstring, BuiltinEntry>;
using FactoryTable = std::unordered_map<std::string, BuiltinFactory>;

const WideNameTable& wideNameTable();
const FactoryTable& factoryTable();

}  // namespace Brontheim::builtin::_vyr_tvi_builtinimpl_
