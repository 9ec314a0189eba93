#include "Objects.h"

#include "inventor/InventorIds.h"

namespace inventor::objects {

IDispatch* referenceKeyManager(const Session& s) {
    DispatchObject* object = make(s, "ReferenceKeyManager", "ReferenceKeyManager");
    return object;
}

IDispatch* assemblyDefinition(const Session& s, const std::shared_ptr<DocumentData>& d) {
    DispatchObject* object = make(s, "AssemblyComponentDefinition", narrow(d->displayName));
    object->answer(iid::AssemblyComponentDefinition);
    object->property(dispid::DefinitionDocument, "Document",
                     [s, d](Invocation& call) { return call.returnObject(document(s, d)); });
    return object;
}

IDispatch* partDefinition(const Session& s, const std::shared_ptr<DocumentData>& d) {
    DispatchObject* object = make(s, "PartComponentDefinition", narrow(d->displayName));
    object->answer(iid::PartComponentDefinition);
    object->property(dispid::DefinitionDocument, "Document",
                     [s, d](Invocation& call) { return call.returnObject(document(s, d)); });
    return object;
}

}  // namespace inventor::objects
