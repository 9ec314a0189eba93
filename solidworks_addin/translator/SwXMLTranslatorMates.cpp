// The mates of an assembly document as constraint elements with their constraint geometry.
#include "DocumentActivator.h"
#include "ErrorReport.h"
#include "SwText.h"
#include "SwXMLTranslator.h"
#include "TranslatorFailure.h"
#include "XMLWriter.h"
#include "mbixml.h"
#include "solidworks/IMate2.h"
#include "solidworks/IMathPoint.h"
#include "solidworks/IMathUtility.h"
#include "solidworks/IMathVector.h"

namespace {

constexpr long kPartDocument = 1;
constexpr long kFullyResolved = 2;
// A point and a direction: what a constraint geometry is made of.
constexpr long kNeededParameters = 6;

// The default must return the UNKNOWN_CONSTRAINT constant itself, because ExportConstraint
// compares the pointer and not the text.
const char* ConstraintElement(long mateType) {
    switch (mateType) {
        case 0:
            return mbixml::COINCIDENT;
        case 1:
            return mbixml::CONCENTRIC;
        case 2:
            return mbixml::PERPENDICULAR;
        case 3:
            return mbixml::PARALLEL;
        case 4:
            return mbixml::TANGENT;
        case 5:
            return mbixml::DISTANCE;
        case 6:
            return mbixml::ANGLE;
        default:
            return mbixml::UNKNOWN_CONSTRAINT;
    }
}

// Codes 2 and 11 both give a circle. A code not listed, such as 6, gives UNKNOWN, for which
// ExportConstraintGeometry reports the mate and writes neither position nor axis.
const char* GeometryKindName(long referenceType) {
    switch (referenceType) {
        case 0:
            return "point";
        case 1:
            return "line";
        case 2:
        case 11:
            return "circle";
        case 3:
            return "plane";
        case 4:
            return "cylinder";
        case 5:
            return "sphere";
        case 7:
            return "cone";
        default:
            return mbixml::UNKNOWN;
    }
}

// Throws when the name cannot be read, which ends the export. ReportMateError therefore reads the
// name on its own and tolerates a failure.
std::string FeatureName(IFeature* feature) {
    BSTR name = nullptr;
    if (FAILED(feature->Name(&name)))
        ThrowCallFailure("Name");
    return swtext::Take(name);
}

std::string TypeName(IFeature* feature) {
    BSTR name = nullptr;
    if (FAILED(feature->GetTypeName2(&name)))
        ThrowCallFailure("GetTypeName2");
    return swtext::Take(name);
}

// The mate interface of a mate feature; none when SolidWorks gives none.
com::ComPtr<IMate2> MateOf(IFeature* feature, HRESULT* specificResult = nullptr) {
    // The result stays empty in three cases: the call fails, it yields no object, or the object
    // does not offer IMate2. Callers have to test it before use.
    com::ComPtr<IUnknown> specific;
    const HRESULT hr = feature->GetSpecificFeature2(specific.put());
    if (specificResult != nullptr)
        *specificResult = hr;
    com::ComPtr<IMate2> mate;
    if (SUCCEEDED(hr) && specific)
        specific.queryInterface(IID_IMate2, mate);
    return mate;
}

// A missing component and a failed call both give 0, which differs from kFullyResolved, so
// ExportConstraint refuses the mate in either case.
long SuppressionOf(IComponent2* component) {
    long state = 0;
    if (component == nullptr || FAILED(component->GetSuppression(&state)))
        return 0;
    return state;
}

// Callers fill the vector in the very argument that yields hr. It must stay a reference: a
// by-value parameter could be copied before the call has filled it.
std::array<double, 3> ReadTriple(HRESULT hr, const std::vector<double>& values, const char* call) {
    if (FAILED(hr) || values.size() < 3)
        ThrowCallFailure(call);
    return {values[0], values[1], values[2]};
}

}  // namespace

void SwXMLTranslator::ExportConstraints(IModelDoc2* document) {
    // Lives until the method returns, so it spans the whole walk and is also destroyed when a call
    // throws.
    DocumentActivator activator(application.get(), document, rootDocument.get());
    writer->WriteStartTag(mbixml::CONSTRAINTS);
    WithinElement(mbixml::CONSTRAINTS, [&] {
        com::ComPtr<IFeature> feature;
        if (FAILED(document->IFirstFeature(feature.put())))
            ThrowCallFailure("IFirstFeature");
        while (feature) {
            // Mates are not in the top-level chain but are sub-features of a mate group, hence the
            // inner loop with its own first and next calls.
            if (TypeName(feature.get()) == "MateGroup") {
                com::ComPtr<IFeature> mate;
                if (FAILED(feature->IGetFirstSubFeature(mate.put())))
                    ThrowCallFailure("IGetFirstSubFeature");
                while (mate) {
                    VARIANT_BOOL suppressed = VARIANT_FALSE;
                    // Only a mate known to be suppressed is skipped. If the state cannot be read,
                    // the mate is treated as active, so it is not lost silently.
                    if (TypeName(mate.get()).find("Mate") != std::string::npos &&
                        !(SUCCEEDED(mate->IsSuppressed(&suppressed)) && suppressed != VARIANT_FALSE))
                        ExportConstraint(mate.get(), document);
                    com::ComPtr<IFeature> next;
                    if (FAILED(mate->IGetNextSubFeature(next.put())))
                        ThrowCallFailure("IGetNextSubFeature");
                    mate = next;
                }
            }
            com::ComPtr<IFeature> next;
            if (FAILED(feature->IGetNextFeature(next.put())))
                ThrowCallFailure("IGetNextFeature");
            feature = next;
        }
    });
}

// Every check that refuses a mate comes before the element is opened, so a refused mate leaves a
// report entry and no XML. ReportMateError does not throw for it, and the walk goes on with the
// next mate.
void SwXMLTranslator::ExportConstraint(IFeature* mateFeature, IModelDoc2*) {
    const std::string name = FeatureName(mateFeature);
    const com::ComPtr<IMate2> mate = MateOf(mateFeature);
    if (!mate)
        return ReportMateError(mateFeature, 17780);
    long count = 0;
    // A count SolidWorks cannot give leaves the mate untranslatable, which the user is told.
    if (FAILED(mate->GetMateEntityCount(&count)) || count != 2)
        return ReportMateError(mateFeature, 17780);
    com::ComPtr<IMateEntity2> entities[2];
    com::ComPtr<IComponent2> components[2];
    for (int i = 0; i < 2; ++i) {
        // An empty component is let through here, since an entity on the assembly itself has none;
        // the suppression check that follows turns it away.
        if (FAILED(mate->MateEntity(i, entities[i].put())) || !entities[i] ||
            FAILED(entities[i]->ReferenceComponent(components[i].put())))
            return ReportMateError(mateFeature, 17779);
    }
    // Past this point both components are known to exist, because SuppressionOf gives 0 for a null
    // one. The loop below relies on that when it dereferences them.
    if (SuppressionOf(components[0].get()) != kFullyResolved ||
        SuppressionOf(components[1].get()) != kFullyResolved)
        return ReportMateError(mateFeature, 17781);
    for (const auto& component : components) {
        com::ComPtr<IModelDoc2> document;
        if (FAILED(component->IGetModelDoc(document.put())) || !document)
            ThrowCallFailure("IGetModelDoc");
        long type = 0;
        if (FAILED(document->GetType(&type)))
            ThrowCallFailure("GetType");
        // A constraint on a part whose instance was not written would point at nothing.
        // instancedPartModels must hold the instanced parts, keyed by base name, before mates are
        // exported; otherwise every mate on a part is refused. Documents of other types are not
        // checked.
        if (type == kPartDocument && instancedPartModels.count(swtext::ModelBaseName(document.get())) == 0)
            return ReportMateError(mateFeature, 17779);
    }
    long mateType = 0;
    if (FAILED(mate->Type(&mateType)))
        return ReportMateError(mateFeature, 17780);
    const char* element = ConstraintElement(mateType);
    // Reported but not refused: the element is still written under the unknown name, with both
    // geometries.
    if (element == mbixml::UNKNOWN_CONSTRAINT)
        ReportMateError(mateFeature, 17782);
    writer->OpenStartTag(element);
    writer->WriteStringAttribute("name", name);
    writer->CloseStartTag();
    // The one element a failed call closes on its way out.
    try {
        ExportConstraintGeometry(mateFeature, entities[0].get(), components[0].get());
        ExportConstraintGeometry(mateFeature, entities[1].get(), components[1].get());
    } catch (...) {
        writer->WriteEndTag(element);
        throw;
    }
    writer->WriteEndTag(element);
}

void SwXMLTranslator::ExportConstraintGeometry(IFeature* mateFeature, IMateEntity2* entity,
                                               IComponent2* component) {
    long referenceType = 0;
    if (FAILED(entity->get_ReferenceType(&referenceType)))
        ThrowCallFailure("get_ReferenceType");
    const char* kind = GeometryKindName(referenceType);
    long size = 0;
    if (FAILED(entity->GetEntityParamsSize(&size)))
        ThrowCallFailure("GetEntityParamsSize");
    // A negative size would become a huge count in the cast, so zero or less gives an empty
    // vector.
    std::vector<double> parameters(static_cast<std::size_t>(size > 0 ? size : 0), 0.0);
    if (FAILED(entity->IGetEntityParams(size, parameters.data())))
        ThrowCallFailure("IGetEntityParams");
    // Without a point and a direction there is no geometry to give.
    if (size < kNeededParameters)
        kind = mbixml::UNKNOWN;
    if (kind == mbixml::UNKNOWN)
        ReportMateError(mateFeature, 17783);
    std::array<double, 3> position{};
    std::array<double, 3> direction{};
    if (size >= kNeededParameters) {
        position = {parameters[0], parameters[1], parameters[2]};
        direction = {parameters[3], parameters[4], parameters[5]};
        com::ComPtr<IMathTransform> transform;
        // E_POINTER stands for a missing component; the values then stay as they were read.
        const HRESULT hr = component != nullptr ? component->get_Transform2(transform.put()) : E_POINTER;
        if (SUCCEEDED(hr) && transform) {
            // The component's transform leads from its own coordinates to the assembly's, so the
            // inverse brings the mate geometry back into the component. With a component shifted
            // by 1 along x, a point at x = 1.5 becomes x = 0.5.
            com::ComPtr<IMathTransform> inverse;
            if (FAILED(transform->IInverse(inverse.put())) || !inverse)
                ThrowCallFailure("IInverse");
            com::ComPtr<IMathUtility> math;
            if (FAILED(application->IGetMathUtility(math.put())) || !math)
                ThrowCallFailure("IGetMathUtility");
            com::ComPtr<IMathPoint> point;
            if (FAILED(math->ICreatePoint(position.data(), point.put())) || !point)
                ThrowCallFailure("ICreatePoint");
            com::ComPtr<IMathPoint> movedPoint;
            if (FAILED(point->IMultiplyTransform(inverse.get(), movedPoint.put())) || !movedPoint)
                ThrowCallFailure("IMultiplyTransform");
            std::vector<double> values;
            position = ReadTriple(movedPoint->GetArrayData(&values), values, "GetArrayData");
            // The direction goes through a vector and not a point, so that the component's shift
            // does not alter it.
            com::ComPtr<IMathVector> vector;
            if (FAILED(math->ICreateVector(direction.data(), vector.put())) || !vector)
                ThrowCallFailure("ICreateVector");
            com::ComPtr<IMathVector> movedVector;
            if (FAILED(vector->IMultiplyTransform(inverse.get(), movedVector.put())) || !movedVector)
                ThrowCallFailure("IMultiplyTransform");
            direction = ReadTriple(movedVector->GetArrayData(&values), values, "GetArrayData");
        } else if (FAILED(hr) && component != nullptr && !swtext::ComponentName(component).empty()) {
            // Only a failure on a component with a name ends the export. An unnamed one, or a call
            // that succeeds without giving a transform, keeps the coordinates as read.
            ThrowCallFailure("get_Transform2");
        }
    }
    // Opened only after the checked calls above, so when one of them throws, the constraint
    // element is the only one ExportConstraint has to close.
    writer->OpenStartTag(mbixml::CONSTRAINT_GEOMETRY);
    writer->WriteStringAttribute("geomType", kind);
    writer->CloseStartTag();
    ExportInstancePath(component);
    // Copied into a string so that the comparisons below go by text and not by pointer.
    const std::string kindName = kind;
    if (kindName != mbixml::UNKNOWN)
        writer->WriteTripleElement(mbixml::POSITION, position[0], position[1], position[2]);
    // A point and a sphere have no direction, so they get a position alone.
    if (kindName != mbixml::UNKNOWN && kindName != "point" && kindName != "sphere")
        writer->WriteTripleElement(mbixml::AXIS, direction[0], direction[1], direction[2]);
    writer->WriteEndTag(mbixml::CONSTRAINT_GEOMETRY);
}

// Splits the component name at its slashes, outermost level first: "sub-1/arm-2" gives the two
// entries "sub-1" and "arm-2". An empty name writes no path element, and a trailing slash adds no
// empty entry.
void SwXMLTranslator::ExportInstancePath(IComponent2* component) {
    const std::string name = swtext::ComponentName(component);
    if (name.empty())
        return;
    writer->WriteStartTag(mbixml::INSTANCE_PATH);
    std::size_t start = 0;
    while (start < name.size()) {
        const std::size_t slash = name.find('/', start);
        const std::size_t end = slash == std::string::npos ? name.size() : slash;
        writer->WriteTextElement(mbixml::UID, name.substr(start, end - start));
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    writer->WriteEndTag(mbixml::INSTANCE_PATH);
}

// Its own SolidWorks calls are tested and never raise a call failure, so an entry can be added for
// a mate that is only partly readable; a name that cannot be read stays empty.
void SwXMLTranslator::ReportMateError(IFeature* mateFeature, int stringId) {
    std::string name;
    BSTR nameText = nullptr;
    if (SUCCEEDED(mateFeature->Name(&nameText)))
        name = swtext::Take(nameText);
    std::vector<std::string> names;
    // Whatever cannot be read ends the list; the entry is written with the names gathered so far.
    const com::ComPtr<IMate2> mate = MateOf(mateFeature);
    long count = 0;
    if (mate && SUCCEEDED(mate->GetMateEntityCount(&count))) {
        for (long i = 0; i < count; ++i) {
            com::ComPtr<IMateEntity2> entity;
            if (FAILED(mate->MateEntity(i, entity.put())) || !entity)
                break;
            com::ComPtr<IComponent2> component;
            if (FAILED(entity->ReferenceComponent(component.put())))
                break;
            // An entity on the assembly itself has no component: it shows as an empty name.
            BSTR componentName = nullptr;
            if (component && FAILED(component->Name2(&componentName)))
                break;
            names.push_back(swtext::Take(componentName));
        }
    }
    // Appends, so one mate can have several entries: an unknown mate type with two unknown
    // geometries gives three, one from ExportConstraint and one for each entity.
    errorText += FormatErrorEntry(names, name, Text(stringId), true);
}
