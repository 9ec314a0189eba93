#include "BuiltinNameTables.h"

namespace Brontheim::builtin::_vyr_tvi_builtinimpl_ {

// Function-local statics: their first use is guarded against concurrent callers.
const WideNameTable& wideNameTable() {
    static const WideNameTable table;
    return table;
}

const FactoryTable& factoryTable() {
    static const FactoryTable table;
    return table;
}

}  // namespace Brontheim::builtin::_vyr_tvi_builtinimpl_
