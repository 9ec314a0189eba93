/*
 * Builds the dispatch objects for documents, their units and the open-document list over shared
 * session state. Handlers capture the session and the shared document, and read or write them at
 * call time instead of keeping copies of the values. Opening and adding put a document into the
 * session's list and may make it active; closeDocument takes it out and picks a new active one.
 * The separate files list is searched by opening and left alone by closing, so a closed file can
 * be opened again.
 */
#include "Objects.h"

#include <algorithm>
#include <cwctype>

#include "inventor/InventorIds.h"

namespace inventor::objects {

namespace {

using Document = std::shared_ptr<DocumentData>;

// Binds one text field, chosen by member pointer, to a property. Getter and setter work on the
// shared document, so a write is seen by other objects made for it.
void textProperty(const Session& s, const Document& d, DispatchObject* object, DISPID id,
                  const std::string& name, std::wstring DocumentData::*field, bool settable) {
    // Stays empty for a field that is not settable.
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
    object->hold(d);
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
                       // Both arguments are read before either is stored, so a bad second argument
                       // leaves the document unchanged.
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
        // Counts calls to this method; CloseAll goes straight to closeDocument and leaves the
        // count as it is.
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

// Takes the document out of the open list and, if it was active, hands that role to the last
// visible one left. With A visible, B hidden and C active, closing C skips B and makes A active;
// with no visible one left, active stays null.
void closeDocument(const Session& s, const Document& d) {
    d->open = false;
    auto& open = s->documents;
    // Erased before the search below, so the closed document cannot be picked again.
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

namespace {

std::wstring lowered(std::wstring text) {
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return text;
}

// Opens a document a test made available by its file name (case does not matter, as on Windows).
HRESULT openFile(const Session& s, Invocation& call, bool visibleArgument) {
    std::wstring name;
    HRESULT hr = call.text(0, name);
    if (FAILED(hr))
        return hr;
    bool visible = true;
    // Argument 2 is optional and counts as true when left out; for Open it is not looked at.
    if (visibleArgument && call.present(2))
        hr = call.boolean(2, visible);
    if (FAILED(hr))
        return hr;
    for (const auto& file : s->files) {
        if (lowered(file->fullFileName) != lowered(name))
            continue;
        // Opening a file that is already open must not list it twice.
        if (std::find(s->documents.begin(), s->documents.end(), file) == s->documents.end())
            s->documents.push_back(file);
        file->open = true;
        // Opening with visible false does not hide a document that was already visible, but does
        // not make it active either.
        file->visible = file->visible || visible;
        if (visible)
            s->active = file;
        return call.returnObject(document(s, file));
    }
    return E_FAIL;
}

}  // namespace

IDispatch* documents(const Session& s) {
    // Count and items read the live list; item numbers start at 1, hence the i - 1.
    DispatchObject* object = collection(
        s, "Documents", "Documents", [s] { return s->documents.size(); },
        [s](std::size_t i) { return document(s, s->documents[i - 1]); });
    // Add(type, template, visible): a new document, not saved; a visible one becomes active.
    object->method(dispid::DocumentsAdd, "Add", [s](Invocation& call) {
        LONG type = 0;
        HRESULT hr = call.integer(0, type);
        bool visible = true;
        if (SUCCEEDED(hr) && call.present(2))
            hr = call.boolean(2, visible);
        if (FAILED(hr))
            return hr;
        if (type != code::PartDocument && type != code::AssemblyDocument)
            return E_INVALIDARG;
        auto made = std::make_shared<DocumentData>();
        made->type = type;
        // Numbered from the documents open at this moment: with two open, a new part is "Part3"
        // with internal name "{NEW-3}".
        const std::wstring number = std::to_wstring(s->documents.size() + 1);
        made->displayName = (type == code::PartDocument ? L"Part" : L"Assembly") + number;
        made->internalName = L"{NEW-" + number + L"}";
        made->revisionId = L"{NEW-" + number + L"-REV}";
        made->visible = visible;
        made->created = true;
        // The new document joins the open list but not files, so Open cannot find it once it is
        // closed.
        s->documents.push_back(made);
        if (visible)
            s->active = made;
        return call.returnObject(document(s, made));
    });
    object->method(dispid::DocumentsOpen, "Open", [s](Invocation& call) { return openFile(s, call, false); });
    object->method(dispid::DocumentsOpenWithOptions, "OpenWithOptions",
                   [s](Invocation& call) { return openFile(s, call, true); });
    object->method(dispid::CloseAll, "CloseAll", [s](Invocation&) {
        // Works on a copy, because closeDocument erases from the session's list and would upset a
        // loop over it.
        const auto open = s->documents;
        for (const auto& d : open)
            closeDocument(s, d);
        return S_OK;
    });
    return object;
}

}  // namespace inventor::objects
