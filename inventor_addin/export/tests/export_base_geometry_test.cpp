// The access layer's readings of Inventor geometry: matrices, entity geometry of every kind, the move
// into an occurrence's coordinates, and the temporary body part.
#include <gtest/gtest.h>

#include <cmath>

#include "ExportBase.h"
#include "atl/ComError.h"
#include "LateBound.h"
#include "com/ComBstr.h"
#include "fixture/Model.h"
#include "inventor/InventorCodes.h"
#include "inventor/InventorIds.h"
#include "inventor/Session.h"
#include "support/TempFolder.h"

namespace {

using latebound::Object;
using namespace inventor;

// The smallest exporter that can be created: Export does no more than attach the active document,
// so a test can call the inherited access methods one at a time without a whole export running.
class Access : public ExportBase {
  public:
    using ExportBase::ExportBase;
    void Export() override { AttachActiveDocument(); }
};

// Indexes count from 1, as in the Inventor collections. The property arrives as a variant and is
// then turned into an object.
Object item(IDispatch* collection, long index) {
    com::ComVariant value;
    Object out;
    latebound::GetProperty(collection, dispid::Item, {latebound::Int(index)}, value.put());
    latebound::ToObject(*value, out);
    return out;
}

// Uses the same Item property as the lookup by index, but with a text key. The string is a local,
// so it stays alive until the call has returned.
Object named(IDispatch* collection, const std::wstring& name) {
    com::ComBstr text(name);
    com::ComVariant value;
    Object out;
    latebound::GetProperty(collection, dispid::Item, {latebound::Text(text.get())}, value.put());
    latebound::ToObject(*value, out);
    return out;
}

// Calls can be nested, as in child(child(a, x).get(), y): the inner temporary lives to the end of
// the full expression, so its raw pointer is still valid during the outer call.
Object child(IDispatch* object, DISPID id) {
    Object out;
    latebound::GetObject(object, id, out);
    return out;
}

// The first occurrence of the active assembly, as the walk reaches it.
Object firstOccurrence(Session& session) {
    // Walks from the application to the active document, its assembly definition and its
    // occurrences. An assembly with at least one placed component must therefore be active before
    // this is called.
    Object document = child(session.applicationObject().get(), dispid::ActiveDocument);
    Object definition = child(document.get(), dispid::AssemblyComponentDefinition);
    return item(child(definition.get(), dispid::Occurrences).get(), 1);
}

// Three behaviours of GetMatrixTransform: rows copied in order, identity for a null matrix, and a
// text exception when the matrix data cannot be read.
TEST(AccessGeometry, MatrixRowsAreReadAsTheyStandAndANullMatrixIsIdentity) {
    Session session;
    auto assembly = session.addAssembly("A");
    // The axis (1, 2, 3) is divided by sqrt(14) because 1 + 4 + 9 = 14, which makes it a unit
    // vector. A skew axis gives a matrix whose entries reveal a swapped row and column.
    const Matrix4 placement =
        rotation({1 / std::sqrt(14.0), 2 / std::sqrt(14.0), 3 / std::sqrt(14.0)}, 30, {1.5, -2, 7});
    session.place(*assembly, session.addPart("P"), placement);
    session.activate(assembly);
    Access access(session.applicationObject().get());
    const Object matrix = child(firstOccurrence(session).get(), dispid::Transformation);
    double r[9];
    double t[3];
    access.GetMatrixTransform(matrix.get(), r, t);
    ASSERT_NE(placement[0][1], placement[1][0]);  // not symmetric, so a transposed read would show
    for (int i = 0; i < 3; ++i) {
        // The nine numbers run row by row: r[5] is row 1, column 2. The translation comes from the
        // fourth column.
        for (int j = 0; j < 3; ++j)
            EXPECT_DOUBLE_EQ(r[3 * i + j], placement[i][j]) << i << j;
        EXPECT_DOUBLE_EQ(t[i], placement[i][3]);
    }
    // Both buffers still hold the rotated placement from the call above, so identity and zero can
    // appear here just if the null case really writes them.
    access.GetMatrixTransform(nullptr, r, t);
    EXPECT_EQ(std::vector<double>(r, r + 9), (std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
    EXPECT_EQ(std::vector<double>(t, t + 3), (std::vector<double>{0, 0, 0}));

    // The fault is set after the matrix object was fetched, so it hits the read of its data and
    // not the way to it. The exception is caught by hand because its text, with the two leading
    // spaces, is compared too.
    session.faults().fail("Matrix.GetMatrixData");
    try {
        access.GetMatrixTransform(matrix.get(), r, t);
        FAIL() << "no failure";
    } catch (const std::string& text) {
        EXPECT_EQ(text, "  GetMatrixData failed.");
    }
}

// A row with a failure text ends at the catch, so its expected kind and axis are not looked at.
struct EntityCase {
    EntityKind kind;
    LONG geometryType;
    const wchar_t* name;
    GeometryKind expected;
    Vector3 axis;         // what GetEntityGeometry gives
    const char* failure;  // or the text it throws
};

TEST(AccessGeometry, EntityGeometryOfEveryKind) {
    const Vector3 p{1, 2, 3};
    const Vector3 a{0, 0.6, 0.8};
    // For the line segment the axis is end minus start, not scaled to unit length: (4, 6, 3) - (1,
    // 2, 3) = (3, 4, 0), of length 5. The other directed kinds give back the unit vector a.
    const Vector3 end{4, 6, 3};
    const Vector3 zero{0, 0, 0};
    const EntityCase cases[] = {
        {EntityKind::Face, code::PlaneSurface, L"F_PLANE", GeometryPlane, a, nullptr},
        {EntityKind::Face, code::CylinderSurface, L"F_CYL", GeometryCylinder, a, nullptr},
        {EntityKind::Face, code::ConeSurface, L"F_CONE", GeometryCone, a, nullptr},
        {EntityKind::Face, code::TorusSurface, L"F_TORUS", GeometryTorus, a, nullptr},
        {EntityKind::Face, code::SphereSurface, L"F_SPHERE", GeometrySphere, zero, nullptr},
        {EntityKind::Face, code::BSplineSurface, L"F_SPLINE", GeometryUnknown, zero,
         "Unuspported geometry type: BSpline"},
        {EntityKind::Edge, code::LineCurve, L"E_LINE", GeometryLine, a, nullptr},
        {EntityKind::Edge, code::LineSegmentCurve, L"E_SEGMENT", GeometryLineSegment, {3, 4, 0}, nullptr},
        {EntityKind::Edge, code::CircleCurve, L"E_CIRCLE", GeometryCircle, a, nullptr},
        {EntityKind::Edge, code::CircularArcCurve, L"E_ARC", GeometryCircularArc, a, nullptr},
        {EntityKind::Edge, code::EllipseFullCurve, L"E_ELLIPSE", GeometryEllipse, a, nullptr},
        {EntityKind::Edge, code::EllipticalArcCurve, L"E_EARC", GeometryUnknown, zero,
         "Unuspported geometry type: EllipticalArc"},
        {EntityKind::Vertex, 0, L"V", GeometryPoint, zero, nullptr},
        {EntityKind::WorkPlane, 0, L"WPL", GeometryPlane, a, nullptr},
        {EntityKind::WorkAxis, 0, L"WAX", GeometryLine, a, nullptr},
        {EntityKind::WorkPoint, 0, L"WPT", GeometryPoint, zero, nullptr},
    };
    Session session;
    auto part = session.addPart("P");
    part->shape = std::make_shared<fixture::Model>();
    // All entities go into one part with the same position, axis and sizes, so differences in the
    // results come from the kind and geometry type alone. Names must be unique, since the entities
    // are found again by name.
    for (const EntityCase& c : cases) {
        EntityData entity;
        entity.name = c.name;
        entity.kind = c.kind;
        entity.geometryType = c.geometryType;
        entity.position = p;
        entity.axis = a;
        entity.endPoint = end;
        entity.radius = 2;
        entity.minorRadius = 1;
        entity.halfAngleDegrees = 30;
        part->entities.push_back(entity);
    }
    session.activate(part);
    // Export is not called here: reading an entity's geometry needs the entity itself and no
    // attached document.
    Access access(session.applicationObject().get());
    const Object document = child(session.applicationObject().get(), dispid::ActiveDocument);
    const Object definition = child(document.get(), dispid::PartComponentDefinition);
    const Object body = item(child(definition.get(), dispid::PartSurfaceBodies).get(), 1);
    for (const EntityCase& c : cases) {
        // Faces, edges and vertices are reached through the body, work features through the part
        // definition. The owner is a raw pointer, kept valid by the two objects declared before
        // the loop.
        DISPID list = dispid::Faces;
        IDispatch* owner = body.get();
        switch (c.kind) {
            case EntityKind::Face:
                break;
            case EntityKind::Edge:
                list = dispid::Edges;
                break;
            case EntityKind::Vertex:
                list = dispid::Vertices;
                break;
            case EntityKind::WorkPlane:
                list = dispid::WorkPlanes, owner = definition.get();
                break;
            case EntityKind::WorkAxis:
                list = dispid::WorkAxes, owner = definition.get();
                break;
            case EntityKind::WorkPoint:
                list = dispid::WorkPoints, owner = definition.get();
                break;
        }
        const Object entity = named(child(owner, list).get(), c.name);
        ASSERT_TRUE(entity) << std::string(c.name, c.name + wcslen(c.name));
        // No expected value is -1, so an output that GetEntityGeometry leaves untouched shows up.
        // This matters most for points and the sphere, whose axis must be written as zeros.
        double position[3] = {-1, -1, -1};
        double axis[3] = {-1, -1, -1};
        GeometryKind kind = GeometryUnknown;
        const std::string label(c.name, c.name + wcslen(c.name));
        if (c.failure != nullptr) {
            try {
                access.GetEntityGeometry(entity.get(), position, axis, kind);
                ADD_FAILURE() << label << ": no failure";
            } catch (const std::string& text) {
                EXPECT_EQ(text, c.failure) << label;
            }
            continue;
        }
        access.GetEntityGeometry(entity.get(), position, axis, kind);
        EXPECT_EQ(kind, c.expected) << label;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(position[i], p[i], 1e-12) << label << " position " << i;
            EXPECT_NEAR(axis[i], c.axis[i], 1e-12) << label << " axis " << i;
        }
    }
}

// A document is a valid object but not an entity, and a null pointer is no object. Both are
// refused with a text exception, so a caller need not test for null first.
TEST(AccessGeometry, AnUnknownEntityTypeIsRefused) {
    Session session;
    session.activate(session.addAssembly("A"));
    Access access(session.applicationObject().get());
    const Object document = child(session.applicationObject().get(), dispid::ActiveDocument);
    double position[3];
    double axis[3];
    GeometryKind kind;
    EXPECT_THROW(access.GetEntityGeometry(document.get(), position, axis, kind), std::string);
    EXPECT_THROW(access.GetEntityGeometry(nullptr, position, axis, kind), std::string);
}

// Taking the turn as counter-clockwise about z with origin (10, 20, 30), the point (11, 22, 33)
// minus the origin is (1, 2, 3), and turning it back gives (2, -1, 3). The axis (1, 0, 0) is
// turned but not shifted and becomes (0, -1, 0).
TEST(AccessGeometry, ToOccurrenceLocalAppliesTheInversePlacement) {
    Session session;
    auto assembly = session.addAssembly("A");
    const Matrix4 placement = rotation({0, 0, 1}, 90, {10, 20, 30});
    session.place(*assembly, session.addPart("P"), placement);
    session.activate(assembly);
    Access access(session.applicationObject().get());
    TempFolder out;
    access.SetXmlFilePath(L"" + std::wstring(out.path().begin(), out.path().end()) + L"/a.xml");
    // Attaches the active document before the conversion is tried, in contrast to the entity and
    // matrix tests, which do without it.
    access.Export();
    const Object occurrence = firstOccurrence(session);
    const double p[3] = {11, 22, 33};
    const double a[3] = {1, 0, 0};
    double lp[3];
    double la[3];
    access.ToOccurrenceLocal(occurrence.get(), p, a, lp, la);
    // The expected values come from the fixture's own matrix functions, not from the exporter. The
    // point takes the full inverse, the axis its rotation alone.
    Matrix4 inverse;
    ASSERT_TRUE(invert(placement, inverse));
    const Vector3 ep = transformPoint(inverse, {11, 22, 33});
    const Vector3 ea = transformVector(inverse, {1, 0, 0});
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(lp[i], ep[i], 1e-12) << i;
        EXPECT_NEAR(la[i], ea[i], 1e-12) << i;
    }
    // Without an occurrence, or when its placement cannot be read, the inputs come back.
    access.ToOccurrenceLocal(nullptr, p, a, lp, la);
    EXPECT_EQ(std::vector<double>(lp, lp + 3), std::vector<double>(p, p + 3));
    session.faults().fail("ComponentOccurrence.Transformation");
    // After the null call lp and la already equal the inputs, so a call that wrote nothing would
    // pass unnoticed. Spoiling the first numbers proves that the failed read still fills both
    // outputs, and that it does so without throwing.
    lp[0] = la[0] = -99;
    access.ToOccurrenceLocal(occurrence.get(), p, a, lp, la);
    EXPECT_EQ(std::vector<double>(lp, lp + 3), std::vector<double>(p, p + 3));
    EXPECT_EQ(std::vector<double>(la, la + 3), std::vector<double>(a, a + 3));
}

}  // namespace

namespace {

TEST(AccessGeometry, ConstraintOffsetOfMateFlushAndInsert) {
    Session session;
    auto assembly = session.addAssembly("A");
    // The order is relied on below: items 1 to 3 are the kinds that have an offset, item 4 is the
    // angle. The values all differ, so reading the wrong item is noticed.
    const std::pair<LONG, double> constraints[] = {{code::MateConstraint, 2.5},
                                                   {code::FlushConstraint, -1.25},
                                                   {code::InsertConstraint, 0.5},
                                                   {code::AngleConstraint, 0.75}};
    for (const auto& [type, offset] : constraints) {
        ConstraintData data;
        data.name = L"C" + std::to_wstring(assembly->constraints.size() + 1);
        data.type = type;
        data.offset = offset;
        assembly->constraints.push_back(data);
    }
    session.activate(assembly);
    Access access(session.applicationObject().get());
    const Object document = child(session.applicationObject().get(), dispid::ActiveDocument);
    const Object list =
        child(child(document.get(), dispid::AssemblyComponentDefinition).get(), dispid::Constraints);
    // Collection items count from 1 and the array from 0, hence the i - 1.
    for (long i = 1; i <= 3; ++i)
        EXPECT_DOUBLE_EQ(access.GetConstraintOffset(constraints[i - 1].first, item(list.get(), i).get()),
                         constraints[i - 1].second);
    try {
        // The angle constraint does hold a value, 0.75, but its type is not among those handled,
        // so the call throws instead of returning a number that is not a length.
        access.GetConstraintOffset(code::AngleConstraint, item(list.get(), 4).get());
        FAIL() << "no failure";
    } catch (const std::string& text) {
        EXPECT_EQ(text, "Unsupported constraint type for getting offset.");
    }
    // A constraint that is neither a mate nor its proxy has no offset to give.
    EXPECT_EQ(access.GetConstraintOffset(code::MateConstraint, item(list.get(), 2).get()), 0.0);
    // A parameter whose value cannot be read is a COM error.
    session.faults().fail("Parameter.Value");
    // Here the exception is _com_error, while an unsupported type throws a string, so a caller has
    // to be ready for both. The fault is set last to leave the reads above unaffected.
    EXPECT_THROW(access.GetConstraintOffset(code::MateConstraint, item(list.get(), 1).get()), _com_error);
}

}  // namespace

namespace {

TEST(AccessGeometry, TypeByNameAndProxiesInTheAssembly) {
    Session session;
    auto assembly = session.addAssembly("A");
    auto part = session.addPart("P");
    part->shape = std::make_shared<fixture::Model>();
    EntityData face;
    face.name = L"TOP";
    face.kind = EntityKind::Face;
    face.geometryType = code::PlaneSurface;
    face.position = {1, 2, 3};
    face.axis = {0, 0, 1};
    part->entities.push_back(face);
    EntityData point;
    point.name = L"TIP";
    point.kind = EntityKind::WorkPoint;
    point.position = {4, 5, 6};
    part->entities.push_back(point);
    // Shifting by 10 along x moves the face's point from (1, 2, 3) to (11, 2, 3) and leaves its
    // axis alone, as the checks on the proxy expect.
    session.place(*assembly, part, translation({10, 0, 0}));
    session.activate(assembly);
    Access access(session.applicationObject().get());
    const Object occurrence = firstOccurrence(session);
    double position[3];
    double axis[3];
    GeometryKind kind = GeometryUnknown;

    // A face reached through the occurrence is its proxy, in the assembly's coordinates.
    const Object body = item(child(occurrence.get(), dispid::SurfaceBodies).get(), 1);
    const Object top = named(child(body.get(), dispid::Faces).get(), L"TOP");
    access.GetEntityGeometry(top.get(), position, axis, kind);
    EXPECT_EQ(kind, GeometryPlane);
    EXPECT_EQ(std::vector<double>(position, position + 3), (std::vector<double>{11, 2, 3}));
    EXPECT_EQ(std::vector<double>(axis, axis + 3), (std::vector<double>{0, 0, 1}));

    // An entity that does not know the type's DISPID is asked for "Type" by name.
    session.activate(part);
    const Object document = child(session.applicationObject().get(), dispid::ActiveDocument);
    const Object tip =
        named(child(child(document.get(), dispid::PartComponentDefinition).get(), dispid::WorkPoints).get(),
              L"TIP");
    // The kind still holds plane from the face, so reading point afterwards shows that the
    // fallback by name found the type.
    session.faults().fail("WorkPoint.Type", FailureKind::UnknownDispid);
    access.GetEntityGeometry(tip.get(), position, axis, kind);
    EXPECT_EQ(kind, GeometryPoint);
    EXPECT_EQ(std::vector<double>(position, position + 3), (std::vector<double>{4, 5, 6}));
    // Now the lookup by name fails as well as the DISPID. With no way left to learn the type, the
    // entity is refused with a text exception.
    session.faults().fail("WorkPoint.GetIDsOfNames");
    EXPECT_THROW(access.GetEntityGeometry(tip.get(), position, axis, kind), std::string);
}

}  // namespace
