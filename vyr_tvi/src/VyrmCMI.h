#pragma once

#include <initializer_list>

#include "VyrmCall.h"
#include "tcos/COSClass.h"
#include "tcos/COSMethodInfo.h"
#include "tcos/COSMethodSignature.h"

namespace vyr_toolkit_tvi {

// Base of every method description of the package: owns the signature made from the input and output
// type names, checks that the host passed a slot for each of them, and runs the method's conversion
// and toolkit call.
class VyrmCMI : public COSMethodInfo {
  public:
    VyrmCMI(COSClass* classObject, std::initializer_list<const char*> inputs,
            std::initializer_list<const char*> outputs);
    ~VyrmCMI() override;
    const COSMethodSignature* getSignature() const override;
    void invoke(int outputCapacity, int& produced, COSSlot* outputs, int inputCount,
                COSSlot* inputs) override;
    // The class that was being defined when the description was made.
    COSClass* classObject() const { return classObject_; }

  protected:
    virtual void call(VyrmCall& call) const = 0;

  private:
    COSMethodSignature* signature_;
    COSClass* classObject_;
};

// Static methods answer true to isStatic; all others keep the host's default.
class VyrmStaticCMI : public VyrmCMI {
  public:
    using VyrmCMI::VyrmCMI;
    bool isStatic() const override { return true; }
};

}  // namespace vyr_toolkit_tvi

// One method description class: its name, host method name, base (VyrmCMI or VyrmStaticCMI) and
// signature; the body that follows is the call, with the conversions in `c`.
#define VYRM_METHOD(ClassName, HostName, Base, Inputs, Outputs)                           \
    class ClassName final : public Base {                                                 \
      public:                                                                             \
        explicit ClassName(COSClass* classObject) : Base(classObject, Inputs, Outputs) {} \
        const char* getName() const override { return HostName; }                         \
                                                                                          \
      protected:                                                                          \
        void call(VyrmCall& c) const override;                                            \
    };                                                                                    \
    void ClassName::call(VyrmCall& c) const

// A list of signature type names for VYRM_METHOD.
#define VYRM_TYPES(...) \
    { __VA_ARGS__ }
