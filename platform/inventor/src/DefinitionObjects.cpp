/*
 * Builds the automation objects behind a document's definition: occurrences, constraints and
 * joints for an assembly; material, mass, features and bodies for a part; work features for both.
 * Handlers capture the shared document and mostly read it when called, making child objects anew
 * each time. A surface body holds its part and occurrence path as hidden state, which Add on
 * another part's base features takes back to find the shape and its placement. Render styles and
 * the text form of reference keys are served here too, without a document.
 */
#include <cmath>

#include "BodyValue.h"
#include "GeometryValues.h"
#include "Objects.h"
#include "com/ComSafeArray.h"
#include "inventor/InventorIds.h"
#include "inventor/OccurrenceData.h"

namespace inventor::objects {

namespace {

using Document = std::shared_ptr<DocumentData>;

// The entities of one kind of a document, by index from 1 or by name.
IDispatch* entities(const Session& s, const Document& d, const std::string& className, EntityKind kind,
                    const OccurrencePath& path) {
    // Picks the positions of the wanted kind afresh for each count and each item, so a collection
    // already handed out follows changes to the document, at the price of a full scan per access.
    auto select = [d, kind] {
        std::vector<std::size_t> picked;
        for (std::size_t i = 0; i < d->entities.size(); ++i)
            if (d->entities[i].kind == kind)
                picked.push_back(i);
        return picked;
    };
    // The index counts only entities of this kind. With a face, an edge and another face stored,
    // select gives positions 0 and 2, so item 2 of the faces is the entity at position 2.
    return collection(
        s, className, narrow(d->displayName), [select] { return select().size(); },
        [s, d, select, path](std::size_t i) { return entity(s, d, d->entities[select()[i - 1]], path); },
        [s, d, kind, path](const std::wstring& name) -> IDispatch* {
            // findEntity is given no kind, so the name of a work axis asked of the work planes has
            // to be turned away here.
            const EntityData* found = d->findEntity(name);
            return found != nullptr && found->kind == kind ? entity(s, d, *found, path) : nullptr;
        });
}

// Shared by assembly and part definitions. The empty path means the entities are the document's
// own, not seen through an occurrence.
void workFeatures(const Session& s, const Document& d, DispatchObject* object) {
    object->property(dispid::WorkPlanes, "WorkPlanes", [s, d](Invocation& call) {
        return call.returnObject(entities(s, d, "WorkPlanes", EntityKind::WorkPlane, {}));
    });
    object->property(dispid::WorkAxes, "WorkAxes", [s, d](Invocation& call) {
        return call.returnObject(entities(s, d, "WorkAxes", EntityKind::WorkAxis, {}));
    });
    object->property(dispid::WorkPoints, "WorkPoints", [s, d](Invocation& call) {
        return call.returnObject(entities(s, d, "WorkPoints", EntityKind::WorkPoint, {}));
    });
}

IDispatch* baseFeatures(const Session& s, const Document& d) {
    // Kept as a DispatchObject so that Add can be registered on the collection before it is
    // returned.
    DispatchObject* object = collection(
        s, "NonParametricBaseFeatures", narrow(d->displayName), [d] { return d->baseFeatures.size(); },
        [s, d](std::size_t) { return static_cast<IDispatch*>(make(s, "NonParametricBaseFeature", "")); });
    // Add(body, transformation): the body's solid placed by the matrix becomes part of this part.
    object->method(dispid::NonParametricBaseFeaturesAdd, "Add", [s, d](Invocation& call) {
        IDispatch* bodyObject = nullptr;
        IDispatch* matrixObject = nullptr;
        // The second argument is read only if the first was, so the caller gets the code of the
        // first failure.
        HRESULT hr = call.object(0, bodyObject);
        if (SUCCEEDED(hr))
            hr = call.object(1, matrixObject);
        if (FAILED(hr))
            return hr;
        // Both objects must yield their held state, a body and a matrix. This is checked before
        // the part is touched, so a refused call leaves it unchanged.
        const auto body = stateOf<BodyValue>(bodyObject);
        const auto m = stateOf<MatrixValue>(matrixObject);
        if (!body || !m)
            return E_INVALIDARG;
        // The placement combines the caller's matrix with the transform of the path the body was
        // seen through, so where the body sits in its assembly counts as well.
        d->baseFeatures.push_back({body->part->shape, multiply(m->m, pathTransform(body->path))});
        // Only a part without a shape takes over the body's, so the first solid added to an empty
        // part is the one it keeps, and further bodies only extend baseFeatures. Mass follows the
        // same rule by its own test.
        if (!d->shape)
            d->shape = body->part->shape;
        if (!d->mass && body->part->mass)
            d->mass = body->part->mass;
        return call.returnObject(make(s, "NonParametricBaseFeature", narrow(d->displayName)));
    });
    return object;
}

IDispatch* features(const Session& s, const Document& d) {
    DispatchObject* object = make(s, "PartFeatures", narrow(d->displayName));
    object->property(dispid::NonParametricBaseFeatures, "NonParametricBaseFeatures",
                     [s, d](Invocation& call) { return call.returnObject(baseFeatures(s, d)); });
    return object;
}

}  // namespace

IDispatch* referenceKeyManager(const Session& s) {
    DispatchObject* object = make(s, "ReferenceKeyManager", "ReferenceKeyManager");
    // KeyToString(bytes): the key's bytes as upper-case hexadecimal text.
    object->method(dispid::KeyToString, "KeyToString", [s](Invocation& call) {
        // A byte array is taken directly or by reference. For another type, or no argument, the
        // pointer stays null and goes to read as such.
        const VARIANT* v = call.argument(0);
        const SAFEARRAY* array = nullptr;
        if (v != nullptr && v->vt == (VT_ARRAY | VT_UI1))
            array = v->parray;
        else if (v != nullptr && v->vt == (VT_BYREF | VT_ARRAY | VT_UI1) && v->pparray != nullptr)
            array = *v->pparray;
        std::vector<BYTE> bytes;
        if (!com::ComSafeArray::read(array, bytes))
            return E_INVALIDARG;
        static const wchar_t digits[] = L"0123456789ABCDEF";
        std::wstring text;
        for (BYTE b : bytes) {
            // High half first: 0x3A gives 3 and then 10, written "3A". Each byte makes exactly two
            // digits, leading zeros included.
            text += digits[b >> 4];
            text += digits[b & 15];
        }
        return call.returnText(text);
    });
    return object;
}

IDispatch* definitionOf(const Session& s, const Document& d) {
    return d->isAssembly() ? assemblyDefinition(s, d) : partDefinition(s, d);
}

IDispatch* assemblyDefinition(const Session& s, const Document& d) {
    DispatchObject* object = make(s, "AssemblyComponentDefinition", narrow(d->displayName));
    object->answer(iid::AssemblyComponentDefinition);
    object->property(dispid::DefinitionDocument, "Document",
                     [s, d](Invocation& call) { return call.returnObject(document(s, d)); });
    object->property(dispid::Occurrences, "Occurrences", [s, d](Invocation& call) {
        // Held in a variable because the collection must also answer the ComponentOccurrences
        // interface before it is returned. Each item gets a path of one element, as these
        // occurrences sit directly in this assembly.
        DispatchObject* occurrences = collection(
            s, "ComponentOccurrences", narrow(d->displayName), [d] { return d->occurrences.size(); },
            [s, d](std::size_t i) { return occurrence(s, {d->occurrences[i - 1]}); },
            [s, d](const std::wstring& name) -> IDispatch* {
                // The comparison is exact, case included. The first occurrence with the name wins,
                // and null means there is none.
                for (const auto& o : d->occurrences)
                    if (o->name == name)
                        return occurrence(s, {o});
                return nullptr;
            });
        occurrences->answer(iid::ComponentOccurrences);
        return call.returnObject(occurrences);
    });
    // The collection counts from 1 and constraint() from 0, so item 1 is constraints[0].
    object->property(dispid::Constraints, "Constraints", [s, d](Invocation& call) {
        return call.returnObject(collection(
            s, "AssemblyConstraints", narrow(d->displayName), [d] { return d->constraints.size(); },
            [s, d](std::size_t i) { return constraint(s, d, i - 1); }));
    });
    // The same shift by one applies to the joints.
    object->property(dispid::Joints, "Joints", [s, d](Invocation& call) {
        return call.returnObject(collection(
            s, "AssemblyJoints", narrow(d->displayName), [d] { return d->joints.size(); },
            [s, d](std::size_t i) { return joint(s, d, i - 1); }));
    });
    workFeatures(s, d, object);
    return object;
}

// The part's counterpart of assemblyDefinition; definitionOf chooses between the two by
// isAssembly.
IDispatch* partDefinition(const Session& s, const Document& d) {
    DispatchObject* object = make(s, "PartComponentDefinition", narrow(d->displayName));
    object->answer(iid::PartComponentDefinition);
    object->property(dispid::DefinitionDocument, "Document",
                     [s, d](Invocation& call) { return call.returnObject(document(s, d)); });
    object->property(dispid::Material, "Material",
                     [s, d](Invocation& call) { return call.returnObject(material(s, d)); });
    object->property(dispid::MassProperties, "MassProperties", [s, d](Invocation& call) {
        // massProperties reads the mass without a test, so a part that has none must be stopped
        // here.
        return d->mass ? call.returnObject(massProperties(s, d)) : E_FAIL;
    });
    object->property(dispid::Features, "Features",
                     [s, d](Invocation& call) { return call.returnObject(features(s, d)); });
    object->property(dispid::PartSurfaceBodies, "SurfaceBodies", [s, d](Invocation& call) {
        // Whether there is a solid is settled when the collection is made. One fetched while the
        // part was empty keeps a count of 0 even after Add gives the part a shape; a new read
        // shows 1.
        const bool solid = d->shape != nullptr;
        return call.returnObject(collection(
            s, "SurfaceBodies", narrow(d->displayName),
            [solid] { return solid ? std::size_t{1} : std::size_t{0}; },
            [s, d](std::size_t) { return surfaceBody(s, d, {}); }));
    });
    workFeatures(s, d, object);
    return object;
}

// An empty path means the part's own body, keyed by the part's name; otherwise the body is a
// proxy, keyed by its path.
IDispatch* surfaceBody(const Session& s, const Document& part, const OccurrencePath& path) {
    DispatchObject* object = make(s, path.empty() ? "SurfaceBody" : "SurfaceBodyProxy",
                                  path.empty() ? narrow(part->displayName) : pathKey(path));
    // This state is what Add recovers from the object passed to it. Without it the body would be
    // refused with E_INVALIDARG.
    object->hold(std::make_shared<BodyValue>(BodyValue{part, path}));
    // The path is handed on, so faces, edges and vertices are seen through the same occurrences as
    // the body.
    object->property(dispid::Faces, "Faces", [s, part, path](Invocation& call) {
        return call.returnObject(entities(s, part, "Faces", EntityKind::Face, path));
    });
    object->property(dispid::Edges, "Edges", [s, part, path](Invocation& call) {
        return call.returnObject(entities(s, part, "Edges", EntityKind::Edge, path));
    });
    object->property(dispid::Vertices, "Vertices", [s, part, path](Invocation& call) {
        return call.returnObject(entities(s, part, "Vertices", EntityKind::Vertex, path));
    });
    // Without mass data the volume reads as 0.0, whereas MassProperties on the part fails.
    object->property(dispid::Volume, "Volume", [s, part](Invocation& call) {
        return call.returnNumber(part->mass ? part->mass->volume : 0.0);
    });
    return object;
}

IDispatch* material(const Session& s, const Document& d) {
    DispatchObject* object = make(s, "Material", narrow(d->displayName));
    // The put handler works on the document's own density, so a new value shows in other material
    // objects of the same part.
    object->property(
        dispid::Density, "Density", [s, d](Invocation& call) { return call.returnNumber(d->density); },
        [s, d](Invocation& call) { return call.valueNumber(d->density); });
    object->property(dispid::MaterialName, "Name",
                     [s](Invocation& call) { return call.returnText(L"Default"); });
    return object;
}

// The document must have mass data, now and for as long as the object is used, because the
// handlers dereference it untested.
IDispatch* massProperties(const Session& s, const Document& d) {
    DispatchObject* object = make(s, "MassProperties", narrow(d->displayName));
    object->property(dispid::Mass, "Mass",
                     [s, d](Invocation& call) { return call.returnNumber(d->mass->mass); });
    object->property(dispid::MassVolume, "Volume",
                     [s, d](Invocation& call) { return call.returnNumber(d->mass->volume); });
    object->property(dispid::CenterOfMass, "CenterOfMass",
                     [s, d](Invocation& call) { return call.returnObject(point(s, d->mass->centerOfMass)); });
    object->method(dispid::XYZMomentsOfInertia, "XYZMomentsOfInertia", [s, d](Invocation& call) {
        const MassData& m = *d->mass;
        // This order is the contract with the caller: out arguments 0 to 2 get xx, yy and zz, and
        // 3 to 5 get xy, yz and zx.
        const double values[6] = {m.xx, m.yy, m.zz, m.xy, m.yz, m.zx};
        for (unsigned i = 0; i < 6; ++i) {
            // Stops at the first argument that can't be written; those before it are already
            // filled.
            const HRESULT hr = call.outNumber(i, values[i]);
            if (FAILED(hr))
                return hr;
        }
        return S_OK;
    });
    return object;
}

IDispatch* renderStyle(const Session& s, const StyleData& initial) {
    // One copy is shared by all handlers, so the object stays independent of the style it was made
    // from.
    auto style = std::make_shared<StyleData>(initial);
    DispatchObject* object = make(s, "RenderStyle", narrow(style->name));
    object->answer(iid::RenderStyle);
    // Registers one colour method. The member pointer tells which of the style's arrays to read,
    // so the four colours share one handler body. The raw object pointer is used only while
    // registering and isn't kept by the handler.
    const auto colour = [s, style, object](DISPID id, const std::string& name,
                                           std::array<BYTE, 3> StyleData::*field) {
        object->method(id, name, [s, style, field](Invocation& call) {
            // The three bytes go to out arguments 0 to 2 in their stored order.
            for (unsigned i = 0; i < 3; ++i) {
                const HRESULT hr = call.outByte(i, ((*style).*field)[i]);
                if (FAILED(hr))
                    return hr;
            }
            return S_OK;
        });
    };
    colour(dispid::GetAmbientColor, "GetAmbientColor", &StyleData::ambient);
    colour(dispid::GetDiffuseColor, "GetDiffuseColor", &StyleData::diffuse);
    colour(dispid::GetSpecularColor, "GetSpecularColor", &StyleData::specular);
    colour(dispid::GetEmissiveColor, "GetEmissiveColor", &StyleData::emissive);
    object->property(dispid::Opacity, "Opacity",
                     [s, style](Invocation& call) { return call.returnNumber(style->opacity); });
    object->property(dispid::Shininess, "Shininess",
                     [s, style](Invocation& call) { return call.returnNumber(style->shininess); });
    object->property(dispid::StyleName, "Name",
                     [s, style](Invocation& call) { return call.returnText(style->name); });
    return object;
}

}  // namespace inventor::objects
