/*
 * Turns a host call into a checked call of one bound method. The constructor interns the type
 * names into a signature, and invoke compares the host's slot counts with it before wrapping the
 * slots in a VyrmCall and running the method's body. The same signature later guides the
 * conversions and supplies the default output count.
 */
#include "VyrmCMI.h"

#include <memory>
#include <string>

#include "tcos/COSError.h"

namespace vyr_toolkit_tvi {

VyrmCMI::VyrmCMI(COSClass* classObject, std::initializer_list<const char*> inputs,
                 std::initializer_list<const char*> outputs)
    : signature_(COSMethodSignature::createMethodSignature()), classObject_(classObject) {
    // If adding a type throws, the destructor never runs for the half-built object, so this guard
    // frees the signature. It lets go once both lists are in.
    std::unique_ptr<COSMethodSignature> guard(signature_);
    for (const char* type : inputs)
        signature_->addInputType(makeInterned(type));
    for (const char* type : outputs)
        signature_->addOutputType(makeInterned(type));
    guard.release();
}

VyrmCMI::~VyrmCMI() {
    delete signature_;
}

const COSMethodSignature* VyrmCMI::getSignature() const {
    return signature_;
}

void VyrmCMI::invoke(int outputCapacity, int& produced, COSSlot* outputs, int inputCount, COSSlot* inputs) {
    // A call with fewer slots than the signature would read or write past the host's arrays.
    const auto needIn = static_cast<int>(signature_->inputCount());
    const auto needOut = static_cast<int>(signature_->outputCount());
    // Extra slots are accepted. A null array is refused only when the signature needs at least one
    // slot, so a method without inputs may get null.
    if (inputCount < needIn || (needIn > 0 && inputs == nullptr))
        cosRaiseError(std::string(getName()) + " needs " + std::to_string(needIn) + " inputs, got " +
                      std::to_string(inputCount));
    if (outputCapacity < needOut || (needOut > 0 && outputs == nullptr))
        cosRaiseError(std::string(getName()) + " needs room for " + std::to_string(needOut) +
                      " outputs, got " + std::to_string(outputCapacity));
    VyrmCall c(*signature_, outputs, inputs);
    call(c);
    // Reached only when the body returns normally; after a host error the caller's count is left
    // as it was.
    produced = c.produced();
}

}  // namespace vyr_toolkit_tvi
