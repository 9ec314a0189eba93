#include "Objects.h"

#include <algorithm>

#include "inventor/InventorIds.h"

namespace inventor::objects {

namespace {

using Document = std::shared_ptr<DocumentData>;

void textProperty(const Session& s, const Document& d, DispatchObject* object, DISPID id,
                  const std::string& name, std::wstring DocumentData::*field, bool settable) {
    MemberHandler put;
    if (settable)
        put = [s, d, field](Invocation& call) { return call.valueText((*d).*field); };
    object->property(
        id, name, [s, d, field](Invocation& call) { return call.returnText((*d).*field); }, put);
}

IDispatch* unitsOfMeasure(const Session& s, const Document& d) {
    DispatchObject* object = make(s, "UnitsOfMeasure", narrow(d->displayName));
    object->property(
        dispid::LengthUnits, "LengthUnits",
        [s, d](Invocation& call) { return call.returnInteger(d->lengthUnits); },
        [s, d](Invocation& call) { return call.valueInteger(d->lengthUnits); });
    object->property(
        dispid::MassUnits, "MassUnits", [s, d](Invocation& call) { return call.returnInteger(d->massUnits); },
        [s, d](Invocation& call) { return call.valueInteger(d->massUnits); });
    return object;
}

}  // namespace

IDispatch* document(const Session& s, const Document& d) {
    DispatchObject* object =
        make(s, d->isAssembly() ? "AssemblyDocument" : "PartDocument", narrow(d->displayName));
    object->answer(iid::Document);
    object->answer(d->isAssembly() ? iid::AssemblyDocument : iid::PartDocument);
    textProperty(s, d, object, dispid::DisplayName, "DisplayName", &DocumentData::displayName, true);
    textProperty(s, d, object, dispid::FullFileName, "FullFileName", &DocumentData::fullFileName, true);
    textProperty(s, d, object, dispid::InternalName, "InternalName", &DocumentData::internalName, false);
    textProperty(s, d, object, dispid::RevisionId, "RevisionId", &DocumentData::revisionId, false);
    object->property(dispid::DocumentType, "DocumentType",
                     [s, d](Invocation& call) { return call.returnInteger(d->type); });
    object->property(dispid::UnitsOfMeasure, "UnitsOfMeasure",
                     [s, d](Invocation& call) { return call.returnObject(unitsOfMeasure(s, d)); });
    object->method(dispid::PutInternalNameAndRevisionId, "PutInternalNameAndRevisionId",
                   [s, d](Invocation& call) {
                       std::wstring name, revision;
                       HRESULT hr = call.text(0, name);
                       if (SUCCEEDED(hr))
                           hr = call.text(1, revision);
                       if (FAILED(hr))
                           return hr;
                       d->internalName = name;
                       d->revisionId = revision;
                       return S_OK;
                   });
    object->method(dispid::Close, "Close", [s, d](Invocation&) {
        ++d->closeCalls;
        closeDocument(s, d);
        return S_OK;
    });
    object->property(dispid::ReferenceKeyManager, "ReferenceKeyManager",
                     [s](Invocation& call) { return call.returnObject(referenceKeyManager(s)); });
    if (d->isAssembly()) {
        object->property(dispid::AssemblyComponentDefinition, "ComponentDefinition",
                         [s, d](Invocation& call) { return call.returnObject(assemblyDefinition(s, d)); });
    } else {
        object->property(dispid::PartComponentDefinition, "ComponentDefinition",
                         [s, d](Invocation& call) { return call.returnObject(partDefinition(s, d)); });
    }
    return object;
}

void closeDocument(const Session& s, const Document& d) {
    d->open = false;
    auto& open = s->documents;
    open.erase(std::remove(open.begin(), open.end(), d), open.end());
    if (s->active != d)
        return;
    s->active = nullptr;
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if ((*it)->visible) {
            s->active = *it;
            break;
        }
}

}  // namespace inventor::objects
