/*
 * Builds the automation objects for an assembly's constraints and joints. Their handlers capture
 * the shared assembly and a position in its list and look the record up again at each read, so a
 * changed record shows through objects already handed out, while reordering the list would point
 * them at another record. A constraint leads straight to its occurrences, entities and offset
 * parameter. A joint leads to a definition object, whose two sides are registered by one shared
 * routine. Entities that can't be resolved make the read fail instead of yielding a null object.
 */
#include "Objects.h"
#include "inventor/InventorIds.h"
#include "inventor/OccurrenceData.h"

namespace inventor::objects {

namespace {

using Document = std::shared_ptr<DocumentData>;

// Get and put share one double through the captured pointer, so a number put here is what this
// same object returns next.
IDispatch* parameter(const Session& s, const std::string& key, const std::shared_ptr<double>& value) {
    DispatchObject* object = make(s, "Parameter", key);
    object->answer(iid::Parameter);
    object->property(
        dispid::ParameterValue, "Value", [s, value](Invocation& call) { return call.returnNumber(*value); },
        [s, value](Invocation& call) { return call.valueNumber(*value); });
    return object;
}

// The occurrence at the end of a reference's path; null for the assembly's own entity.
IDispatch* affected(const Session& s, const EntityReference& reference) {
    return reference.path.empty() ? nullptr : occurrence(s, reference.path);
}

// What depends on the constraint type: the interface of a constraint proper, that of its proxy,
// and the dispatch id under which the offset or angle is read.
struct ConstraintInterfaces {
    IID own;
    IID proxy;
    DISPID offset;
};

// A new constraint type needs a case here, or its object answers no constraint interface and has
// no offset member.
ConstraintInterfaces interfacesOf(LONG type) {
    switch (type) {
        case code::MateConstraint:
            return {iid::MateConstraint, iid::MateConstraintProxy, dispid::MateOffset};
        case code::FlushConstraint:
            return {iid::FlushConstraint, iid::FlushConstraintProxy, dispid::FlushOffset};
        case code::InsertConstraint:
            return {iid::InsertConstraint, iid::InsertConstraintProxy, dispid::InsertOffset};
        case code::AngleConstraint:
            return {iid::AngleConstraint, iid::AngleConstraintProxy, dispid::AngleParameter};
        default:
            // The zero id is the mark that constraint() tests for an unlisted type.
            return {GUID_NULL, GUID_NULL, 0};
    }
}

}  // namespace

// The index counts from 0 and must be in range, since it is used unchecked both here and in the
// handlers.
IDispatch* constraint(const Session& s, const Document& assembly, std::size_t index) {
    const ConstraintData& c = assembly->constraints[index];
    DispatchObject* object = make(s, "AssemblyConstraint", narrow(c.name));
    // Handlers go through this lookup and not through c, because a reference into the list would
    // dangle once the list grows and moves its elements.
    const auto get = [assembly, index]() -> ConstraintData& { return assembly->constraints[index]; };
    object->property(dispid::Type, "Type",
                     [s, get](Invocation& call) { return call.returnInteger(get().type); });
    object->property(dispid::ConstraintName, "Name",
                     [s, get](Invocation& call) { return call.returnText(get().name); });
    // Both handlers work on the field in the assembly's record, so a put is seen by other objects
    // made for the same constraint.
    object->property(
        dispid::ConstraintSuppressed, "Suppressed",
        [s, get](Invocation& call) { return call.returnBoolean(get().suppressed); },
        [s, get](Invocation& call) { return call.valueBoolean(get().suppressed); });
    // An entity of the assembly itself has an empty path, so the object returned is null and the
    // read doesn't fail.
    object->property(dispid::AffectedOccurrenceOne, "AffectedOccurrenceOne",
                     [s, get](Invocation& call) { return call.returnObject(affected(s, get().one)); });
    object->property(dispid::AffectedOccurrenceTwo, "AffectedOccurrenceTwo",
                     [s, get](Invocation& call) { return call.returnObject(affected(s, get().two)); });
    // The entity is resolved at each read, and one that can't be found gives E_FAIL.
    object->property(dispid::EntityOne, "EntityOne", [s, assembly, get](Invocation& call) {
        IDispatch* found = referencedEntity(s, assembly, get().one);
        return found != nullptr ? call.returnObject(found) : E_FAIL;
    });
    object->property(dispid::EntityTwo, "EntityTwo", [s, assembly, get](Invocation& call) {
        IDispatch* found = referencedEntity(s, assembly, get().two);
        return found != nullptr ? call.returnObject(found) : E_FAIL;
    });
    // The interface and the offset member are settled once, from the type and proxy flag at
    // creation, while Type is read afresh each time.
    const ConstraintInterfaces interfaces = interfacesOf(c.type);
    if (interfaces.offset != 0) {
        object->answer(c.proxy ? interfaces.proxy : interfaces.own);
        const std::string key = narrow(c.name);
        // The name depends on the type as well as the id: a flush constraint has FlushOffset under
        // "Offset", an angle constraint AngleParameter under "Angle".
        object->property(interfaces.offset, c.type == code::AngleConstraint ? "Angle" : "Offset",
                         [s, get, key](Invocation& call) {
                             // Each read copies the offset into a new double, with 0.0 for a
                             // constraint that has none.
                             auto value = std::make_shared<double>(get().offset.value_or(0.0));
                             return call.returnObject(parameter(s, key, value));
                         });
    }
    return object;
}

namespace {

// The origin is captured by value, so an intent keeps pointing at the same entity even if the
// joint's record changes later.
IDispatch* geometryIntent(const Session& s, const Document& assembly, const EntityReference& origin) {
    DispatchObject* object = make(s, "GeometryIntent", pathKey(origin.path) + ":" + narrow(origin.entity));
    object->property(dispid::IntentGeometry, "Geometry", [s, assembly, origin](Invocation& call) {
        IDispatch* found = referencedEntity(s, assembly, origin);
        return found != nullptr ? call.returnObject(found) : E_FAIL;
    });
    // The intent's point: the entity's position (root, base, centre or start point).
    object->property(dispid::IntentPoint, "Point", [s, assembly, origin](Invocation& call) {
        // The entity is looked up in the document that owns it. An empty path means the assembly
        // itself; a path of a subassembly and then a bolt means the bolt's definition, the last on
        // the path.
        const Document owner = origin.path.empty() ? assembly : origin.path.back()->definition;
        const EntityData* found = owner->findEntity(origin.entity);
        if (found == nullptr)
            return E_FAIL;
        // The stored position is in the owner's coordinates, so it has to go through the path's
        // transform before it fits the assembly.
        return call.returnObject(point(s, transformPoint(pathTransform(origin.path), found->position)));
    });
    return object;
}

// An entity member that fails when the side has none.
MemberHandler optionalEntity(const Session& s, const Document& assembly,
                             std::function<const std::optional<EntityReference>&()> get) {
    // The reference is fetched when the member is read, not when it is registered. An absent
    // reference and one that can't be resolved end in the same E_FAIL.
    return [s, assembly, get](Invocation& call) {
        const auto& reference = get();
        IDispatch* found = reference ? referencedEntity(s, assembly, *reference) : nullptr;
        return found != nullptr ? call.returnObject(found) : E_FAIL;
    };
}

// An offset value: a parameter when the side has one, else the read fails.
MemberHandler optionalParameter(const Session& s, const std::string& key,
                                std::function<const std::optional<double>&()> get) {
    // Each successful read makes a new parameter around a copy of the value, so the parameter
    // doesn't depend on the joint's record staying in place.
    return [s, key, get](Invocation& call) {
        const auto& value = get();
        if (!value)
            return E_FAIL;
        return call.returnObject(parameter(s, key, std::make_shared<double>(*value)));
    };
}

// Registers the members of one side on a joint definition. The flag picks the dispatch ids, the
// names and the record together, so these must stay paired: true takes the One ids with j.one,
// false the Two ids with j.two.
void side(const Session& s, const Document& assembly, DispatchObject* object, std::size_t index, bool one,
          const std::string& key) {
    // Returns a reference into the joint list, good only for the moment of use; handlers call it
    // again each time.
    const auto get = [assembly, index, one]() -> JointSideData& {
        JointData& j = assembly->joints[index];
        return one ? j.one : j.two;
    };
    object->property(one ? dispid::OriginOne : dispid::OriginTwo, one ? "OriginOne" : "OriginTwo",
                     [s, assembly, get](Invocation& call) {
                         return call.returnObject(geometryIntent(s, assembly, get().origin));
                     });
    // The lambda has to spell out its reference return type. Left to deduction it would return a
    // copy, and the reference passed on by std::function would dangle.
    object->property(one ? dispid::AlignmentOne : dispid::AlignmentTwo, one ? "AlignmentOne" : "AlignmentTwo",
                     optionalEntity(s, assembly, [get]() -> const std::optional<EntityReference>& {
                         return get().alignment;
                     }));
    object->property(one ? dispid::OriginOneKind : dispid::OriginTwoKind,
                     one ? "OriginOneType" : "OriginTwoType",
                     [s, get](Invocation& call) { return call.returnInteger(get().originKind); });
    // X and Y offsets of both sides get the joint's key, so their parameter objects are told apart
    // by the member they came from, not by key.
    object->property(
        one ? dispid::OriginOneOffsetXValue : dispid::OriginTwoOffsetXValue,
        one ? "OffsetOneX" : "OffsetTwoX",
        optionalParameter(s, key, [get]() -> const std::optional<double>& { return get().offsetX; }));
    object->property(
        one ? dispid::OriginOneOffsetYValue : dispid::OriginTwoOffsetYValue,
        one ? "OffsetOneY" : "OffsetTwoY",
        optionalParameter(s, key, [get]() -> const std::optional<double>& { return get().offsetY; }));
    object->property(one ? dispid::OriginOneOffsetXGeometry : dispid::OriginTwoOffsetXGeometry,
                     one ? "OffsetOneXGeometry" : "OffsetTwoXGeometry",
                     optionalEntity(s, assembly, [get]() -> const std::optional<EntityReference>& {
                         return get().offsetXGeometry;
                     }));
    object->property(one ? dispid::OriginOneOffsetYGeometry : dispid::OriginTwoOffsetYGeometry,
                     one ? "OffsetOneYGeometry" : "OffsetTwoYGeometry",
                     optionalEntity(s, assembly, [get]() -> const std::optional<EntityReference>& {
                         return get().offsetYGeometry;
                     }));
    // The pair is offered only as a whole: with one face missing the read fails and no shorter
    // collection is returned.
    object->property(
        one ? dispid::OriginOneFaces : dispid::OriginTwoFaces, one ? "OriginOneFaces" : "OriginTwoFaces",
        [s, assembly, get, key](Invocation& call) {
            const JointSideData& data = get();
            if (!data.faceOne || !data.faceTwo)
                return E_FAIL;
            // The references are copied so that the collection can outlive a change to the record.
            const EntityReference faces[2] = {*data.faceOne, *data.faceTwo};
            // Items count from 1, so item 1 is faces[0], the side's faceOne, and item 2 is
            // faceTwo.
            return call.returnObject(collection(
                s, "ObjectCollection", key, [] { return std::size_t{2}; },
                [s, assembly, faces](std::size_t i) { return referencedEntity(s, assembly, faces[i - 1]); }));
        });
}

// The key is taken from the joint's name at creation and stays fixed for this object and the
// parameters made from it.
IDispatch* jointDefinition(const Session& s, const Document& assembly, std::size_t index) {
    const std::string key = narrow(assembly->joints[index].name);
    DispatchObject* object = make(s, "AssemblyJointDefinition", key);
    const auto get = [assembly, index]() -> JointData& { return assembly->joints[index]; };
    object->property(dispid::JointType, "JointType",
                     [s, get](Invocation& call) { return call.returnInteger(get().type); });
    object->property(dispid::FlipAlignmentDirection, "FlipAlignmentDirection",
                     [s, get](Invocation& call) { return call.returnBoolean(get().flipAlignment); });
    object->property(dispid::FlipOriginDirection, "FlipOriginDirection",
                     [s, get](Invocation& call) { return call.returnBoolean(get().flipOrigin); });
    // The gap: a parameter when the joint has one, else an empty variant.
    object->property(dispid::Gap, "Gap", [s, get, key](Invocation& call) {
        // Success without a value, unlike the side offsets, where a missing value fails the read.
        if (!get().gap)
            return S_OK;
        return call.returnObject(parameter(s, key, std::make_shared<double>(*get().gap)));
    });
    // Both sides go on the same object, kept apart by their ids and names.
    side(s, assembly, object, index, true, key);
    side(s, assembly, object, index, false, key);
    return object;
}

}  // namespace

// Carries the joint's name, suppression and occurrences; type, gap and geometry sit one step
// further, on the definition. The index counts from 0 and must be in range.
IDispatch* joint(const Session& s, const Document& assembly, std::size_t index) {
    const std::string key = narrow(assembly->joints[index].name);
    DispatchObject* object = make(s, "AssemblyJoint", key);
    object->answer(iid::AssemblyJoint);
    const auto get = [assembly, index]() -> JointData& { return assembly->joints[index]; };
    object->property(dispid::JointName, "Name",
                     [s, get](Invocation& call) { return call.returnText(get().name); });
    // Registered without a put handler, so an attempt to set it ends in DISP_E_MEMBERNOTFOUND.
    object->property(dispid::JointSuppressed, "Suppressed",
                     [s, get](Invocation& call) { return call.returnBoolean(get().suppressed); });
    // A new definition object is built on each read, so two reads give distinct objects over the
    // same record.
    object->property(dispid::JointDefinition, "Definition", [s, assembly, index](Invocation& call) {
        return call.returnObject(jointDefinition(s, assembly, index));
    });
    // The occurrence is taken from the path of the side's origin and is null when the origin lies
    // on the assembly itself.
    object->property(dispid::JointAffectedOccurrenceOne, "AffectedOccurrenceOne",
                     [s, get](Invocation& call) { return call.returnObject(affected(s, get().one.origin)); });
    object->property(dispid::JointAffectedOccurrenceTwo, "AffectedOccurrenceTwo",
                     [s, get](Invocation& call) { return call.returnObject(affected(s, get().two.origin)); });
    return object;
}

}  // namespace inventor::objects
