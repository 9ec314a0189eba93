#pragma once

#include "com/Automation.h"

namespace com {

// A VARIANT that clears itself when it goes.
class ComVariant {
  public:
    ComVariant() { VariantInit(&value_); }
    ComVariant(const ComVariant& other) {
        VariantInit(&value_);
        VariantCopy(&value_, &other.value_);
    }
    ComVariant& operator=(const ComVariant& other) {
        if (this != &other)
            VariantCopy(&value_, &other.value_);
        return *this;
    }
    ~ComVariant() { VariantClear(&value_); }

    VARIANT* get() { return &value_; }
    const VARIANT* get() const { return &value_; }
    VARIANT& operator*() { return value_; }
    VARIANT* operator->() { return &value_; }
    // For an out parameter: clears what is held and gives the address to fill.
    VARIANT* put() {
        VariantClear(&value_);
        return &value_;
    }

  private:
    VARIANT value_;
};

}  // namespace com
