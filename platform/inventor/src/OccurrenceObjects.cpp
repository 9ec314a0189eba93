/*
 * Builds the COM object for one component occurrence, seen from the top of a path of nested
 * occurrences, together with the collections reached from it. The handlers capture the session and
 * path by value, but the path's elements are shared pointers, so reads and writes go to the live
 * OccurrenceData. An occurrence reached through two paths therefore has one name, one set of flags
 * and one local placement, while its key, parent and overall transform depend on the path.
 */
#include <algorithm>

#include "GeometryValues.h"
#include "Objects.h"
#include "com/ComSafeArray.h"
#include "inventor/InventorIds.h"
#include "inventor/OccurrenceData.h"

namespace inventor::objects {

// Multiplies from the top down, so the deepest placement acts on a point first: steps that move x
// by 10 and then 5 put the innermost origin at 15. An empty path gives the identity, which the
// Transformation setter relies on for a top-level occurrence.
Matrix4 pathTransform(const OccurrencePath& path) {
    Matrix4 m = identity();
    for (const auto& step : path)
        m = multiply(m, step->placement);
    return m;
}

// Joins the current names, as in "A:1/B:2", so a key made after a rename differs from one made
// before it.
std::string pathKey(const OccurrencePath& path) {
    std::string key;
    for (const auto& step : path)
        key += (key.empty() ? "" : "/") + narrow(step->name);
    return key;
}

namespace {

using Occurrence = std::shared_ptr<OccurrenceData>;

// The member pointer selects which flag both handlers use, so a write is seen by every object over
// the same occurrence.
void flagProperty(const Session& s, DispatchObject* object, const Occurrence& o, DISPID id,
                  const std::string& name, bool OccurrenceData::*field) {
    object->property(
        id, name, [s, o, field](Invocation& call) { return call.returnBoolean((*o).*field); },
        [s, o, field](Invocation& call) { return call.valueBoolean((*o).*field); });
}

// The child count is read from the definition at each call, and a part reports 0. Children belong
// to the shared definition, so all occurrences of one assembly list the same ones under different
// paths.
IDispatch* subOccurrences(const Session& s, const OccurrencePath& path) {
    const std::shared_ptr<DocumentData> definition = path.back()->definition;
    DispatchObject* object = collection(
        s, "ComponentOccurrencesEnumerator", pathKey(path),
        [definition] { return definition->isAssembly() ? definition->occurrences.size() : std::size_t{0}; },
        [s, path, definition](std::size_t i) {
            // Extends a copy, because the captured path has to stay the parent's for the next
            // item.
            OccurrencePath child = path;
            child.push_back(definition->occurrences[i - 1]);
            return occurrence(s, child);
        });
    object->answer(iid::ComponentOccurrences);
    return object;
}

// Item i is the occurrence at the end of the first i steps: for A/B/C, item 1 is A, item 2 is A/B
// and item 3 is the full path.
IDispatch* occurrencePath(const Session& s, const OccurrencePath& path) {
    return collection(
        s, "ComponentOccurrencesEnumerator", pathKey(path), [path] { return path.size(); },
        [s, path](std::size_t i) { return occurrence(s, OccurrencePath(path.begin(), path.begin() + i)); });
}

}  // namespace

// The path must have at least one element, since its last one is the occurrence itself. Related
// objects such as the definition and children are made only when a property is read, so building
// this object does not walk the model tree.
IDispatch* occurrence(const Session& s, const OccurrencePath& path) {
    const Occurrence o = path.back();
    DispatchObject* object = make(s, "ComponentOccurrence", pathKey(path));
    object->answer(iid::ComponentOccurrence);
    object->property(
        dispid::Name, "Name", [s, o](Invocation& call) { return call.returnText(o->name); },
        [s, o](Invocation& call) { return call.valueText(o->name); });
    object->property(dispid::Type, "Type",
                     [s](Invocation& call) { return call.returnInteger(code::Occurrence); });
    object->property(dispid::Definition, "Definition",
                     [s, o](Invocation& call) { return call.returnObject(definitionOf(s, o->definition)); });
    object->property(dispid::DefinitionDocumentType, "DefinitionDocumentType",
                     [s, o](Invocation& call) { return call.returnInteger(o->definition->type); });
    // A new matrix on every read: the add-in inverts and multiplies what it gets in place.
    object->property(
        dispid::Transformation, "Transformation",
        [s, path](Invocation& call) { return call.returnObject(matrix(s, pathTransform(path))); },
        [s, path](Invocation& call) {
            IDispatch* given = nullptr;
            const VARIANT* v = call.value();
            // Only a VARIANT of exactly type VT_DISPATCH is accepted; the object in it must then
            // hold a MatrixValue, or the call ends with E_INVALIDARG.
            if (v == nullptr || v->vt != VT_DISPATCH)
                return DISP_E_TYPEMISMATCH;
            given = v->pdispVal;
            const auto m = stateOf<MatrixValue>(given);
            if (!m)
                return E_INVALIDARG;
            // The given matrix is in the coordinates of the path's top, but placement is relative
            // to the direct parent, so the parent's transform is taken out first. With the parent
            // at x = 10, setting x = 15 stores 5. At top level the parent path is empty and the
            // matrix is stored as given.
            Matrix4 parentInverse = identity();
            // A parent transform without an inverse fails here, before placement is changed.
            if (!invert(pathTransform(OccurrencePath(path.begin(), path.end() - 1)), parentInverse))
                return E_FAIL;
            // The placement is shared, so this moves the occurrence in every instance of the
            // assembly that contains it.
            path.back()->placement = multiply(parentInverse, m->m);
            return S_OK;
        });
    object->property(dispid::SubOccurrences, "SubOccurrences",
                     [s, path](Invocation& call) { return call.returnObject(subOccurrences(s, path)); });
    object->property(dispid::OccurrencePath, "OccurrencePath",
                     [s, path](Invocation& call) { return call.returnObject(occurrencePath(s, path)); });
    object->property(dispid::ParentOccurrence, "ParentOccurrence", [s, path](Invocation& call) {
        return call.returnObject(path.size() > 1 ? occurrence(s, OccurrencePath(path.begin(), path.end() - 1))
                                                 : nullptr);
    });
    flagProperty(s, object, o, dispid::Suppressed, "Suppressed", &OccurrenceData::suppressed);
    flagProperty(s, object, o, dispid::Visible, "Visible", &OccurrenceData::visible);
    flagProperty(s, object, o, dispid::Grounded, "Grounded", &OccurrenceData::grounded);
    flagProperty(s, object, o, dispid::Flexible, "Flexible", &OccurrenceData::flexible);
    flagProperty(s, object, o, dispid::BodyCapture, "IsSubstituteOccurrence", &OccurrenceData::bodyCapture);
    flagProperty(s, object, o, dispid::Adaptive, "Adaptive", &OccurrenceData::adaptive);
    // The look and where it comes from: the occurrence's own, else its part's, else the default.
    object->method(dispid::GetRenderStyle, "GetRenderStyle", [s, o](Invocation& call) {
        const StyleData* style = o->style ? &*o->style : nullptr;
        // Without a style of its own the occurrence reports its recorded styleSource, which stands
        // when the part's style is used below and is replaced when there is no style at all.
        LONG source = o->style ? code::OverrideStyleSource : o->styleSource;
        if (style == nullptr && o->definition->style)
            style = &*o->definition->style;
        // Declared at this level because style may point to it until renderStyle has read it in
        // the last line.
        const StyleData fallback;
        if (style == nullptr) {
            style = &fallback;
            source = code::NoStyleSource;
        }
        // The source goes out through argument 0 first; if that fails, no style object is made.
        const HRESULT hr = call.outInteger(0, source);
        return SUCCEEDED(hr) ? call.returnObject(renderStyle(s, *style)) : hr;
    });
    object->property(dispid::SurfaceBodies, "SurfaceBodies", [s, path, o](Invocation& call) {
        // Decided when the property is read, unlike the count in subOccurrences, so a collection
        // already handed out keeps its count of 0 or 1 even if the shape changes.
        const bool solid = !o->definition->isAssembly() && o->definition->shape != nullptr;
        return call.returnObject(collection(
            s, "SurfaceBodies", pathKey(path), [solid] { return solid ? std::size_t{1} : std::size_t{0}; },
            [s, path, o](std::size_t) { return surfaceBody(s, o->definition, path); }));
    });
    // The reference key: the occurrence's path as bytes, which the key manager turns into text.
    object->method(dispid::GetReferenceKey, "GetReferenceKey", [s, path](Invocation& call) {
        const std::string key = pathKey(path);
        com::ComSafeArray bytes = com::ComSafeArray::ofBytes(std::vector<BYTE>(key.begin(), key.end()));
        if (bytes.get() == nullptr)
            return E_OUTOFMEMORY;
        // detach gives up the array, so the local wrapper no longer frees it on return.
        return call.outArray(0, bytes.detach());
    });
    // Deleting takes the occurrence out of its assembly's definition, so every collection over it
    // re-indexes.
    object->method(dispid::OccurrenceDelete, "Delete", [s, path](Invocation&) {
        std::vector<Occurrence>* siblings = nullptr;
        if (path.size() > 1) {
            // The owner is the definition of the step before last, so for A/B the entry leaves the
            // list of A's definition and disappears from all instances of that assembly.
            siblings = &path[path.size() - 2]->definition->occurrences;
        } else {
            // A one-step path does not name its owner, so the session's documents are searched for
            // the same occurrence pointer. Deleting such an occurrence a second time finds no
            // owner and returns E_FAIL.
            for (const auto& document : s->documents)
                for (const auto& candidate : document->occurrences)
                    if (candidate == path.back())
                        siblings = &document->occurrences;
        }
        if (siblings == nullptr)
            return E_FAIL;
        // Compares pointers, not names, so another occurrence with an equal name stays. The
        // captured path still holds the removed occurrence, which keeps this object's handlers
        // valid afterwards.
        siblings->erase(std::remove(siblings->begin(), siblings->end(), path.back()), siblings->end());
        return S_OK;
    });
    return object;
}

}  // namespace inventor::objects
