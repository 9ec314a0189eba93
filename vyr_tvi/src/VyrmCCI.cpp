/*
 * Names vyrimport.MBBase as the superclass for the class descriptions that ask for it, and frees
 * the holders their objects carry.
 */
#include "VyrmCCI.h"

#include "VyrmHolder.h"
#include "VyrmTypes.h"

namespace vyr_toolkit_tvi {

void VyrmCCI::declareMBBaseSuperclass(COSClass* classObject) {
    classObject->addSuperclass(makeInterned(types::kMBBase), true, nullptr, true);
}

void VyrmCCI::destroyHolder(void* data) {
    // The data arrives untyped, so this cast must name the same type that setObject and construct
    // allocate.
    delete static_cast<VyrmHolder*>(data);
}

}  // namespace vyr_toolkit_tvi
