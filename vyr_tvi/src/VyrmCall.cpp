/*
 * Converts between host slots and toolkit values for one method call. Inputs are checked for class
 * and shape and then read by index, while results are written to the output slots as scalars or
 * new arrays. Toolkit objects travel inside host objects: each carries a VyrmHolder as instance
 * data under its class name, which setObject and construct attach and heldObject reads back. The
 * checks rely on cosRaiseError not returning, because the lines after them use the checked value
 * at once.
 */
#include "VyrmCall.h"

#include <cstring>
#include <memory>

#include "VyrmCCI.h"
#include "VyrmHolder.h"
#include "dwf/ustring.h"
#include "libtx/txArray.h"
#include "tcos/COSArrays.h"
#include "tcos/COSClass.h"
#include "tcos/COSInterface.h"

namespace vyr_toolkit_tvi {
namespace {

struct ArrayDeleter {
    void operator()(txArray* array) const { txDestroyArray(array); }
};
using OwnedArray = std::unique_ptr<txArray, ArrayDeleter>;

// Element 0 of an object array of this package, or a host error naming the input.
COSInterfacePtr packageObject(COSSlot slot, const std::string& what) {
    const txArray* array = cosArrayFromSlot(slot);
    if (array == nullptr || txGetClassID(array) != txOBJECT_CLASS || txGetNumberOfElements(array) == 0)
        cosRaiseError(what + " is not an object");
    COSInterfacePtr object = cosiGetArrayElement(array, 0);
    if (!object)
        cosRaiseError(what + " is not an object");
    COSClass* cls = object->getObjectClass();
    // The class description's C++ type shows whether the object belongs to this package. Without
    // this test, holderOf would cast another package's instance data to VyrmHolder.
    if (cls == nullptr || dynamic_cast<VyrmCCI*>(cls->classInfo()) == nullptr)
        cosRaiseError(what + " is not an object of package vyrimport");
    return object;
}

VyrmHolder* holderOf(const COSInterfacePtr& object) {
    // The lookup key is the object's own class name, so it must match the key used when the holder
    // was attached. The result is null if no holder was attached.
    return static_cast<VyrmHolder*>(object->getInstanceData(object->getObjectClass()->getInternedName()));
}

}  // namespace

// The output count starts at the number the signature declares, so a method body calls setProduced
// only when it must report a different one.
VyrmCall::VyrmCall(const COSMethodSignature& signature, COSSlot* outputs, COSSlot* inputs)
    : signature_(signature),
      outputs_(outputs),
      inputs_(inputs),
      produced_(static_cast<int>(signature.outputCount())) {}

const std::string& VyrmCall::inputType(std::size_t i) const {
    return signature_.getInputType(i)->text();
}

std::string VyrmCall::describe(std::size_t i) const {
    // Indexes count from 0 but messages count from 1: index 0 of a text input reads "Input 1 (char
    // vector)".
    return "Input " + std::to_string(i + 1) + " (" + inputType(i) + ")";
}

// Tells two kinds of absence apart: no holder at all is an error here, while a holder with an
// empty reference yields an empty pointer, which object<T> then refuses.
boost::shared_ptr<vyr_toolkit::MBBase> VyrmCall::heldObject(std::size_t i) const {
    COSInterfacePtr object = packageObject(inputs_[i], describe(i));
    VyrmHolder* holder = holderOf(object);
    if (holder == nullptr)
        cosRaiseError(describe(i) + " has no toolkit object");
    // The local copy keeps the toolkit object alive for the whole call.
    boost::shared_ptr<vyr_toolkit::MBBase> held = holder->object;
    object.release();
    return held;
}

boost::shared_ptr<vyr_toolkit::MBBase> VyrmCall::heldObjectOrNone(std::size_t i) const {
    COSInterfacePtr object = packageObject(inputs_[i], describe(i));
    VyrmHolder* holder = holderOf(object);
    boost::shared_ptr<vyr_toolkit::MBBase> held;
    // Here a missing holder and an empty one give the same answer, an empty pointer.
    if (holder != nullptr)
        held = holder->object;
    object.release();
    return held;
}

std::string VyrmCall::text(std::size_t i) const {
    const txArray* array = cosArrayFromSlot(inputs_[i]);
    if (array == nullptr || txGetClassID(array) != txCHAR_CLASS)
        cosRaiseError(describe(i) + " is not text");
    return dwf::ustring_to_local_encoded_string(dwf::to_ustring(array));
}

double VyrmCall::number(std::size_t i) const {
    return cosDoubleFromSlot(inputs_[i]);
}

std::int32_t VyrmCall::int32(std::size_t i) const {
    // Only the low 32 bits belong to the value.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(inputs_[i] & 0xFFFFFFFFu));
}

std::uint32_t VyrmCall::uint32(std::size_t i) const {
    return static_cast<std::uint32_t>(inputs_[i] & 0xFFFFFFFFu);
}

const double* VyrmCall::numeric(std::size_t i, std::size_t rows, std::size_t columns) const {
    const txArray* array = cosArrayFromSlot(inputs_[i]);
    if (array == nullptr || txGetClassID(array) != txDOUBLE_CLASS || txIsComplex(array))
        cosRaiseError(describe(i) + " must be a real double array");
    std::size_t m = txGetM(array);
    std::size_t n = txGetN(array);
    // Either orientation passes, so vector3 takes 3 x 1 and 1 x 3, while 3 x 4 or an empty array
    // is refused. This guarantees that callers may read rows * columns doubles from the returned
    // pointer.
    if (!((m == rows && n == columns) || (m == columns && n == rows)))
        cosRaiseError(describe(i) + " must be " + std::to_string(rows) + " x " + std::to_string(columns) +
                      ", not " + std::to_string(m) + " x " + std::to_string(n));
    return txGetPr(array);
}

const double* VyrmCall::vector3(std::size_t i) const {
    return numeric(i, 3, 1);
}

const double* VyrmCall::matrix3x3(std::size_t i) const {
    return numeric(i, 3, 3);
}

void VyrmCall::setArray(std::size_t o, txArray* array) {
    outputs_[o] = cosSlotFromArray(array);
}

void VyrmCall::setText(std::size_t o, const std::string& localText) {
    setArray(o, txCreateUString(dwf::local_encoded_string_to_ustring(localText)));
}

void VyrmCall::setNumber(std::size_t o, double value) {
    outputs_[o] = cosSlotFromDouble(value);
}

void VyrmCall::setInt32(std::size_t o, std::int64_t value) {
    // The steps through unsigned types keep the low 32 bits, and the signed cast restores the
    // sign: 5000000000 becomes 705032704, and 4294967295 becomes -1.
    auto cut = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
    outputs_[o] = static_cast<COSSlot>(static_cast<std::int64_t>(cut));
}

void VyrmCall::setLogical(std::size_t o, bool value) {
    outputs_[o] = value ? 1 : 0;
}

void VyrmCall::setVector(std::size_t o, const double* three) {
    txArray* array = txCreateDoubleMatrix(3, 1, txREAL);
    std::memcpy(txGetPr(array), three, 3 * sizeof(double));
    setArray(o, array);
}

void VyrmCall::setMatrix(std::size_t o, const double* nine) {
    txArray* array = txCreateDoubleMatrix(3, 3, txREAL);
    // Host matrices are stored by columns, so the nine values are copied in order without
    // transposing; nine[3] lands in row 1 of column 2.
    std::memcpy(txGetPr(array), nine, 9 * sizeof(double));
    setArray(o, array);
}

void VyrmCall::setObject(std::size_t o, const boost::shared_ptr<vyr_toolkit::MBBase>& result) {
    // The host class comes from the declared output type, not from the result's dynamic type, so a
    // method declared to return vyrimport.Frame always yields that class.
    COSInterned type = signature_.getOutputType(o);
    COSClass* cls = COSClass::getClass(type);
    if (cls == nullptr)
        cosRaiseError("Undefined class " + type->text());
    COSInterfacePtr object = cls->newInstance();
    // Owned locally until the slot takes it, so an exception in the steps below still destroys the
    // array.
    OwnedArray array(omCreateTCOSMatrix(1, 1, cls->getInternedName()));
    auto holder = std::make_unique<VyrmHolder>();
    holder->object = result;
    // The holder is released only after this call returns; if it throws, the unique_ptr still
    // frees the holder and its toolkit reference.
    object->setInstanceData(type, holder.get());
    holder.release();  // the object owns it now
    omSetArrayElement(array.get(), 0, object);
    setArray(o, array.release());
}

void VyrmCall::construct(const boost::shared_ptr<vyr_toolkit::MBBase>& created) {
    // Unlike setObject, this makes no host object: the host must already have placed one in output
    // slot 0, and it only receives its holder here.
    const txArray* array = cosArrayFromSlot(outputs_[0]);
    if (array == nullptr || txGetClassID(array) != txOBJECT_CLASS || txGetNumberOfElements(array) == 0)
        cosRaiseError("No object to construct");
    COSInterfacePtr object = cosiGetArrayElement(array, 0);
    if (!object)
        cosRaiseError("No object to construct");
    auto holder = std::make_unique<VyrmHolder>();
    holder->object = created;
    object->setInstanceData(object->getObjectClass()->getInternedName(), holder.get());
    holder.release();
}

}  // namespace vyr_toolkit_tvi
