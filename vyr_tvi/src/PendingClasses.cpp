// Classes whose methods are not bound yet: they exist with their superclass.

#include "VyrmClasses.h"

namespace vyr_toolkit_tvi {

// Gives nine classes nothing but their place below MBBase. Each defineClass only declares the
// superclass and adds no constructor or method of its own, so what can be called on these classes
// comes from the handlers bound for MBBase, such as getName and isEmpty.
void BodyRefCCI::defineClass(COSClass* classObject) {
    declareMBBaseSuperclass(classObject);
}
void FrameCCI::defineClass(COSClass* classObject) {
    declareMBBaseSuperclass(classObject);
}
void FrameRefCCI::defineClass(COSClass* classObject) {
    declareMBBaseSuperclass(classObject);
}
void GroundCCI::defineClass(COSClass* classObject) {
    declareMBBaseSuperclass(classObject);
}
void JointCCI::defineClass(COSClass* classObject) {
    declareMBBaseSuperclass(classObject);
}
void PrimitiveCCI::defineClass(COSClass* classObject) {
    declareMBBaseSuperclass(classObject);
}
void MBModelCCI::defineClass(COSClass* classObject) {
    declareMBBaseSuperclass(classObject);
}
void SubsystemCCI::defineClass(COSClass* classObject) {
    declareMBBaseSuperclass(classObject);
}
void SubsystemRefCCI::defineClass(COSClass* classObject) {
    declareMBBaseSuperclass(classObject);
}

}  // namespace vyr_toolkit_tvi
