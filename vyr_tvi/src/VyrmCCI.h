#pragma once

#include "tcos/COSClass.h"
#include "tcos/COSClassInfo.h"

namespace vyr_toolkit_tvi {

// Base of the class descriptions of the package, with the answers that are the same for every bound
// class.
class VyrmCCI : public COSClassInfo {
  public:
    int classInfoOption1() const override { return 0; }
    bool classInfoOption2() const override { return true; }
    bool classInfoOption3() const override { return true; }
    bool classInfoOption4() const override { return false; }
    bool classInfoOption5() const override { return true; }
    int classInfoOption6() const override { return 2; }
    int classInfoOption7() const override { return 0; }
    bool classInfoOption8() const override { return false; }

  protected:
    // Every class but MBBase names "vyrimport.MBBase" as its superclass.
    static void declareMBBaseSuperclass(COSClass* classObject);
    // Releases a holder's shared reference and deletes it; nothing for absent data.
    static void destroyHolder(void* data);
    // Adds one method description, made with the class object; the class object owns it.
    template <class Method>
    static void add(COSClass* classObject) {
        classObject->addMethod(new Method(classObject));
    }
};

}  // namespace vyr_toolkit_tvi

// The declaration of one class description `<Name>CCI`.
#define VYRM_DECLARE_CLASS(Name)                                                \
    class Name##CCI final : public VyrmCCI {                                    \
      public:                                                                   \
        const char* getName() const override { return #Name; }                  \
        const char* getDescription() const override {                           \
            return "This is the COSClassInfo class for the C++ class : " #Name; \
        }                                                                       \
        const char* getDetailedDescription() const override {                   \
            return "This is the COSClassInfo class for the C++ class : " #Name; \
        }                                                                       \
        void defineClass(COSClass* classObject) override;                       \
        void destroyInstanceData(void* data) override { destroyHolder(data); }  \
    };                                                                          \
    VyrmCCI* create_##Name##CCI()
