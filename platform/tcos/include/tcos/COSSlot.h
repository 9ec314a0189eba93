#pragma once

#include <cstdint>
#include <cstring>

struct txArray;

// One 8-byte argument or result slot of a method call: a scalar's bits or an array pointer.
using COSSlot = std::uint64_t;

inline COSSlot cosSlotFromArray(const txArray* array) {
    return static_cast<COSSlot>(reinterpret_cast<std::uintptr_t>(array));
}

inline txArray* cosArrayFromSlot(COSSlot slot) {
    return reinterpret_cast<txArray*>(static_cast<std::uintptr_t>(slot));
}

inline COSSlot cosSlotFromDouble(double value) {
    COSSlot slot;
    std::memcpy(&slot, &value, sizeof slot);
    return slot;
}

inline double cosDoubleFromSlot(COSSlot slot) {
    double value;
    std::memcpy(&value, &slot, sizeof value);
    return value;
}
