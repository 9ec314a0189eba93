/*
 * Holds one value on its way into or out of a method call: either a scalar as 64 slot bits or a
 * shared host array. The factories set the kind, slot() yields what a method receives, and the
 * readers turn bits or array contents back into C++ values. Copies share one array, which is
 * destroyed with the last of them. The scalar readers do not check the kind, so the caller must
 * know the type.
 */
#include "tcos/HostValue.h"

#include <cstring>

#include "platform/CodePage.h"
#include "tcos/COSArrays.h"
#include "tcos/COSClass.h"
#include "tcos/COSError.h"
#include "tcos/COSSlot.h"

namespace tcos {

HostValue HostValue::text(const std::string& utf8) {
    return adopt(txCreateString(utf8.c_str()));
}

HostValue HostValue::utext(const std::u16string& text) {
    return adopt(txCreateUString(text));
}

HostValue HostValue::number(double value) {
    HostValue v;
    v.kind_ = Kind::Double;
    v.bits_ = cosSlotFromDouble(value);
    return v;
}

HostValue HostValue::int32(std::int32_t value) {
    HostValue v;
    v.kind_ = Kind::Int32;
    // Sign-extends to the full slot: -1 becomes 0xFFFFFFFFFFFFFFFF, whereas uint32 fills the upper
    // half with zeros.
    v.bits_ = static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
    return v;
}

HostValue HostValue::uint32(std::uint32_t value) {
    HostValue v;
    v.kind_ = Kind::UInt32;
    v.bits_ = value;
    return v;
}

HostValue HostValue::logical(bool value) {
    HostValue v;
    v.kind_ = Kind::Logical;
    v.bits_ = value ? 1 : 0;
    return v;
}

HostValue HostValue::rawSlot(std::uint64_t bits) {
    HostValue v;
    v.kind_ = Kind::RawSlot;
    v.bits_ = bits;
    return v;
}

HostValue HostValue::matrix(std::size_t rows, std::size_t columns, const std::vector<double>& columnMajor) {
    // The copy below relies on this match: a 2 by 3 matrix needs six values, the first two being
    // column one.
    if (columnMajor.size() != rows * columns)
        throw std::invalid_argument("HostValue::matrix: value count does not match the shape");
    txArray* array = txCreateDoubleMatrix(rows, columns, txREAL);
    if (!columnMajor.empty())
        std::memcpy(txGetPr(array), columnMajor.data(), columnMajor.size() * sizeof(double));
    return adopt(array);
}

// Takes ownership, so the same pointer must not be adopted twice; copy the HostValue instead.
HostValue HostValue::adopt(txArray* array) {
    HostValue v;
    v.kind_ = Kind::Array;
    v.array_ = std::shared_ptr<txArray>(array, txDestroyArray);
    return v;
}

HostValue HostValue::object(const COSInterfacePtr& object) {
    COSInterned name = object ? object->getObjectClass()->getInternedName() : makeInterned("");
    txArray* array = omCreateTCOSMatrix(1, 1, name);
    // Adopted before the element is set, so the array is freed if setting it throws.
    HostValue v = adopt(array);
    omSetArrayElement(array, 0, object);
    return v;
}

// An array slot is a borrowed pointer, valid only while some HostValue still holds the array.
std::uint64_t HostValue::slot() const {
    return kind_ == Kind::Array ? cosSlotFromArray(array_.get()) : bits_;
}

double HostValue::asDouble() const {
    return cosDoubleFromSlot(bits_);
}

std::int32_t HostValue::asInt32() const {
    // Keeps the low 32 bits, so 0xFFFFFFFFFFFFFFFF reads back as -1 whatever the upper half holds.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits_));
}

std::uint32_t HostValue::asUInt32() const {
    return static_cast<std::uint32_t>(bits_);
}

bool HostValue::asLogical() const {
    return bits_ != 0;
}

txClassID HostValue::arrayClass() const {
    return array_ ? txGetClassID(array_.get()) : txUNKNOWN_CLASS;
}

std::size_t HostValue::rows() const {
    return array_ ? txGetM(array_.get()) : 0;
}

std::size_t HostValue::columns() const {
    return array_ ? txGetN(array_.get()) : 0;
}

std::vector<double> HostValue::values() const {
    // Other numeric classes are not converted: an int32 array gives an empty list.
    if (!array_ || txGetClassID(array_.get()) != txDOUBLE_CLASS)
        return {};
    const double* data = txGetPr(static_cast<const txArray*>(array_.get()));
    return std::vector<double>(data, data + txGetNumberOfElements(array_.get()));
}

std::u16string HostValue::asUText() const {
    if (!array_ || txGetClassID(array_.get()) != txCHAR_CLASS)
        cosRaiseError("Not a text value");
    return txGetUString(array_.get());
}

std::string HostValue::asText() const {
    return platform::CodePage::wideToUtf8(platform::CodePage::utf16ToWide(asUText()));
}

COSInterface* HostValue::objectAt0() const {
    if (!array_ || txGetClassID(array_.get()) != txOBJECT_CLASS || txGetNumberOfElements(array_.get()) == 0)
        return nullptr;
    // The temporary smart pointer ends here, but the array keeps its own reference. The plain
    // pointer is thus good only while the array lives and the element is not replaced.
    return cosiGetArrayElement(array_.get(), 0).get();
}

std::string HostValue::className() const {
    COSInterface* object = objectAt0();
    return object != nullptr ? object->getObjectClass()->getInternedName()->text() : std::string();
}

}  // namespace tcos
