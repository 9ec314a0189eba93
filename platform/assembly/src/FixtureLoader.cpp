/*
 * Turns the JSON text of a fixture into a Fixture of checked models, or throws a FixtureError that
 * names the source and, where there is one, the JSON pointer of the fault. loadFixture reads a
 * file and hands the text to parseFixture, which bounds the nesting and runs FixtureParser on the
 * document. The read functions each turn one node into one value. Constraint paths may lead into
 * models further down the list, so they are set aside while models are read and resolved once
 * component models and nesting have been checked.
 */
#include "fixture/FixtureLoader.h"

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>

#include "fixture/JsonNode.h"
#include "NameTables.h"
#include "fixture/FixtureError.h"

namespace fixture {

namespace {

using nlohmann::json;

constexpr double kPi = 3.14159265358979323846;
// Fixtures are typed by hand: axes count as unit and perpendicular within this tolerance.
constexpr double kAxisTolerance = 1e-6;
// Far beyond what any fixture needs, far below what the stack bears.
constexpr int kMaxNesting = 64;
// Levels of assemblies in one chain, the root's included: far beyond what a CAD system holds, and few enough
// for the exporters, which walk the instance tree recursively.
constexpr std::size_t kMaxAssemblyDepth = 200;

double dot(const Vec3& a, const Vec3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Right-handed: the cross product of x and y is z. Swapping the operands flips the sign, so the
// order matters wherever an axis is derived.
Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double length(const Vec3& a) {
    return std::sqrt(dot(a, a));
}

// Compares exactly, on purpose without a tolerance: only points given with equal coordinates count
// as the same, and a very short line is still accepted.
bool sameVec(const Vec3& a, const Vec3& b) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// Maps the text of a node to an enumerator through its name table. A name that is not in the table
// fails with the list of those that are. Here and below, the code after a fail relies on it not
// returning.
template <typename E>
E readEnum(const JsonNode& node, const NameTable<E>& table) {
    const std::string name = node.text();
    E value{};
    if (!table.find(name, value)) {
        node.fail("unknown value \"" + name + "\"; expected " + table.choices());
    }
    return value;
}

// Returns radians: 90 becomes about 1.5708. The limit holds in both directions, and exactly 3600
// or -3600 still passes.
double readDegrees(const JsonNode& node) {
    const double degrees = node.number();
    if (std::fabs(degrees) > 3600.0) {
        node.fail("an angle beyond ten turns");
    }
    return degrees * kPi / 180.0;
}

Vec3 readUnitVector(const JsonNode& node) {
    const Vec3 v = node.vec3();
    // The vector is returned as typed, not normalised. (0.7071068, 0.7071068, 0) is off by about
    // 3e-8 and passes; with 0.7071 the length is short by about 1e-5 and the vector is refused.
    if (std::fabs(length(v) - 1.0) > kAxisTolerance) {
        node.fail("expected a unit vector");
    }
    return v;
}

// Expects a unit vector and gives some unit vector at right angles to it, for frames where only z
// matters. For z = (0, 0, 1) the helper is (1, 0, 0) and the result is (0, -1, 0).
Vec3 anyPerpendicular(const Vec3& z) {
    // The world axis least aligned with z gives a well-conditioned cross product.
    Vec3 helper{1.0, 0.0, 0.0};
    // The x axis is given up only when it is strictly the dominant one. The helper is thus never
    // close to parallel to z: the cross product is at least about 0.707 long, so the division
    // below is well away from zero.
    if (std::fabs(z[0]) > std::fabs(z[1]) && std::fabs(z[0]) > std::fabs(z[2])) {
        helper = {0.0, 1.0, 0.0};
    }
    Vec3 x = cross(helper, z);
    const double n = length(x);
    return {x[0] / n, x[1] / n, x[2] / n};
}

// The node is used only to say where the fault lies. Lengths are checked before angles, so a frame
// with both faults is reported for its lengths.
void checkOrthonormal(const JsonNode& node, const Frame& frame) {
    const Vec3* axes[] = {&frame.xAxis, &frame.yAxis, &frame.zAxis};
    for (const Vec3* axis : axes) {
        if (std::fabs(length(*axis) - 1.0) > kAxisTolerance) {
            node.fail("the axes are not unit vectors");
        }
    }
    if (std::fabs(dot(frame.xAxis, frame.yAxis)) > kAxisTolerance ||
        std::fabs(dot(frame.yAxis, frame.zAxis)) > kAxisTolerance ||
        std::fabs(dot(frame.zAxis, frame.xAxis)) > kAxisTolerance) {
        node.fail("the axes are not perpendicular");
    }
    // For three perpendicular unit axes the triple product is close to 1 or -1, so its sign is
    // enough. x = (1, 0, 0), y = (0, 1, 0) and z = (0, 0, -1) give -1 and are refused.
    if (dot(cross(frame.xAxis, frame.yAxis), frame.zAxis) < 0.0) {
        node.fail("the axes form a left-handed frame");
    }
}

// The members through which an object states a frame (see readFrame).
#define FRAME_KEYS "origin", "xAxis", "yAxis", "zAxis", "matrix", "rotation", "translation", "axisAngle"

// A frame given inline in an object: "matrix" (4 x 4, row-major, columns are the axes and the
// origin), or "rotation" (3 x 3, columns are the axes) or "axisAngle" or two or three of "xAxis",
// "yAxis", "zAxis" (or "zAxis" alone, for things symmetric about it), with "origin" or "translation".
Frame readFrame(const JsonNode& node) {
    // Whatever the node does not state keeps the defaults of Frame, so an object without any of
    // the frame members is accepted.
    Frame frame;
    if (auto matrix = node.optionalChild("matrix")) {
        for (const char* other :
             {"origin", "xAxis", "yAxis", "zAxis", "rotation", "translation", "axisAngle"}) {
            // A matrix states origin and orientation at once, so any other member would either
            // repeat or contradict it.
            if (node.has(other)) {
                node.fail(std::string("\"matrix\" and \"") + other + "\" cannot both be given");
            }
        }
        if (matrix->arraySize() != 4) {
            matrix->fail("expected four rows of four numbers");
        }
        double m[4][4];
        for (std::size_t row = 0; row < 4; ++row) {
            const JsonNode rowNode = matrix->element(row);
            if (rowNode.arraySize() != 4) {
                rowNode.fail("expected four numbers");
            }
            for (std::size_t column = 0; column < 4; ++column) {
                m[row][column] = rowNode.element(column).number();
            }
        }
        // Compared exactly, as these are typed constants. Another last row would mean scaling or
        // projection, which a Frame cannot hold.
        if (m[3][0] != 0.0 || m[3][1] != 0.0 || m[3][2] != 0.0 || m[3][3] != 1.0) {
            matrix->fail("the last row must be 0 0 0 1");
        }
        // Each row contributes one coordinate to all four vectors. The first row 0 -1 0 5 sets the
        // x coordinates: 0 for xAxis, -1 for yAxis, 0 for zAxis and 5 for origin.
        for (int row = 0; row < 3; ++row) {
            frame.xAxis[row] = m[row][0];
            frame.yAxis[row] = m[row][1];
            frame.zAxis[row] = m[row][2];
            frame.origin[row] = m[row][3];
        }
        checkOrthonormal(*matrix, frame);
        return frame;
    }

    auto origin = node.optionalChild("origin");
    auto translation = node.optionalChild("translation");
    if (origin && translation) {
        node.fail("\"origin\" and \"translation\" cannot both be given");
    }
    if (origin) {
        frame.origin = origin->vec3();
    } else if (translation) {
        frame.origin = translation->vec3();
    }

    // One to three axis members count as a single form, so xAxis with yAxis is fine while xAxis
    // with "rotation" is refused.
    const bool hasAxes = node.has("xAxis") || node.has("yAxis") || node.has("zAxis");
    const int forms = (hasAxes ? 1 : 0) + (node.has("rotation") ? 1 : 0) + (node.has("axisAngle") ? 1 : 0);
    if (forms > 1) {
        node.fail("give the orientation one way: axes, \"rotation\" or \"axisAngle\"");
    }

    if (auto rotation = node.optionalChild("rotation")) {
        if (rotation->arraySize() != 3) {
            rotation->fail("expected three rows of three numbers");
        }
        for (std::size_t row = 0; row < 3; ++row) {
            const Vec3 r = rotation->element(row).vec3();
            // As with the matrix, the rows are spread over the axes, so that the columns of the
            // rotation become the axes.
            frame.xAxis[row] = r[0];
            frame.yAxis[row] = r[1];
            frame.zAxis[row] = r[2];
        }
        checkOrthonormal(*rotation, frame);
    } else if (auto axisAngle = node.optionalChild("axisAngle")) {
        axisAngle->allowOnly({"axis", "degrees"});
        const Vec3 axis = readUnitVector(axisAngle->child("axis"));
        const double angle = readDegrees(axisAngle->child("degrees"));
        // Rodrigues' formula; the columns of R are the rotated world axes.
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        const double t = 1.0 - c;
        const double x = axis[0], y = axis[1], z = axis[2];
        // Axis (0, 0, 1) and 90 degrees give c = 0, s = 1 and t = 1 up to rounding, so the columns
        // are (0, 1, 0), (-1, 0, 0) and (0, 0, 1). No check follows, because a rotation about a
        // unit axis is orthonormal by construction.
        const double r[3][3] = {{t * x * x + c, t * x * y - s * z, t * x * z + s * y},
                                {t * x * y + s * z, t * y * y + c, t * y * z - s * x},
                                {t * x * z - s * y, t * y * z + s * x, t * z * z + c}};
        for (int row = 0; row < 3; ++row) {
            frame.xAxis[row] = r[row][0];
            frame.yAxis[row] = r[row][1];
            frame.zAxis[row] = r[row][2];
        }
    } else if (hasAxes) {
        auto xNode = node.optionalChild("xAxis");
        auto yNode = node.optionalChild("yAxis");
        auto zNode = node.optionalChild("zAxis");
        const int given = (xNode ? 1 : 0) + (yNode ? 1 : 0) + (zNode ? 1 : 0);
        // A single axis leaves the turn about it open. That is tolerated for z alone, where an
        // arbitrary xAxis is chosen below.
        if (given == 1 && !zNode) {
            node.fail("give two axes (or \"zAxis\" alone)");
        }
        if (xNode) {
            frame.xAxis = readUnitVector(*xNode);
        }
        if (yNode) {
            frame.yAxis = readUnitVector(*yNode);
        }
        if (zNode) {
            frame.zAxis = readUnitVector(*zNode);
        }
        // The missing axes are derived in cyclic order: z from x and y, y from z and x, x from y
        // and z. Every one of these gives a right-handed frame. With all three axes given nothing
        // is derived and the check below decides.
        if (given == 1) {
            frame.xAxis = anyPerpendicular(frame.zAxis);
            frame.yAxis = cross(frame.zAxis, frame.xAxis);
        } else if (given == 2) {
            if (!zNode) {
                frame.zAxis = cross(frame.xAxis, frame.yAxis);
            } else if (!yNode) {
                frame.yAxis = cross(frame.zAxis, frame.xAxis);
            } else {
                frame.xAxis = cross(frame.yAxis, frame.zAxis);
            }
        }
        // Also catches two given axes that are not perpendicular. x = (1, 0, 0) and y = (0.6, 0.8,
        // 0) derive z = (0, 0, 0.8), which fails as not being a unit vector.
        checkOrthonormal(node, frame);
    }
    return frame;
}

// An owner without the key gets the default frame. The members are restricted here and not in
// readFrame, because readFrame is also given objects that carry other members, such as a name,
// next to the frame.
Frame readPlacement(const JsonNode& owner, const char* key) {
    Frame frame;
    if (auto placement = owner.optionalChild(key)) {
        placement->allowOnly({FRAME_KEYS});
        frame = readFrame(*placement);
    }
    return frame;
}

Units readUnits(const JsonNode& node) {
    node.allowOnly({"system", "length", "mass", "force", "time", "angle"});
    Units units;
    // A unit system is based on either mass or force. The test comes first because the branches
    // further down look at force and would skip a mass without a word.
    if (node.has("mass") && node.has("force")) {
        node.fail("give either \"mass\" or \"force\", not both");
    }
    if (auto length = node.optionalChild("length")) {
        units.length = length->nonEmptyText();
    }
    if (auto time = node.optionalChild("time")) {
        units.time = time->nonEmptyText();
    }
    if (auto angle = node.optionalChild("angle")) {
        units.angle = angle->nonEmptyText();
    }
    if (auto force = node.optionalChild("force")) {
        units.type = UnitSystemType::ForceLengthTime;
        units.force = force->nonEmptyText();
        // Cleared so that a system based on force does not keep the default mass unit of Units.
        units.mass.clear();
    } else if (auto mass = node.optionalChild("mass")) {
        units.mass = mass->nonEmptyText();
    }
    if (auto system = node.optionalChild("system")) {
        units.system = system->nonEmptyText();
    } else {
        // Without a name of its own the system is called after its units: length mm, mass kg and
        // time s give "mm kg s". With a force unit, that takes the middle place.
        units.system = units.length + " " +
                       (units.type == UnitSystemType::ForceLengthTime ? units.force : units.mass) + " " +
                       units.time;
    }
    return units;
}

Appearance readAppearance(const JsonNode& node) {
    node.allowOnly({"color", "highlightColor", "ambient", "diffuse", "specular", "shininess", "transparency",
                    "reflection", "emission"});
    Appearance appearance;
    // The colour is taken as a whole and its elements are then read again only for their range, so
    // that an error points at the one component that is wrong.
    auto readColor = [](const JsonNode& colorNode) {
        const Vec3 color = colorNode.vec3();
        for (std::size_t i = 0; i < 3; ++i) {
            colorNode.element(i).unitInterval();
        }
        return color;
    };
    if (auto color = node.optionalChild("color")) {
        appearance.color = readColor(*color);
    }
    if (auto color = node.optionalChild("highlightColor")) {
        appearance.highlightColor = readColor(*color);
    }
    struct Coefficient {
        const char* key;
        // A reference into the appearance, so that the loop below fills the field itself. A
        // coefficient that is left out keeps the default of Appearance.
        double& value;
    };
    Coefficient coefficients[] = {
        {"ambient", appearance.ambient},           {"diffuse", appearance.diffuse},
        {"specular", appearance.specular},         {"shininess", appearance.shininess},
        {"transparency", appearance.transparency}, {"reflection", appearance.reflection},
        {"emission", appearance.emission}};
    for (Coefficient& coefficient : coefficients) {
        if (auto value = node.optionalChild(coefficient.key)) {
            coefficient.value = value->unitInterval();
        }
    }
    return appearance;
}

// The kind is read before the members are checked, because which members are allowed depends on
// it. first marks the primitive at index 0, which has nothing before it to be cut from.
Primitive readPrimitive(const JsonNode& node, bool first) {
    node.expectObject();
    Primitive primitive;
    primitive.kind = readEnum(node.child("kind"), kPrimitiveKinds);
    switch (primitive.kind) {
        case PrimitiveKind::Box:
            node.allowOnly({"kind", "size", "placement", "centered", "subtract"});
            primitive.size = node.child("size").vec3();
            // Each element is read again for its sign, so that the error names the side that is
            // wrong.
            for (std::size_t i = 0; i < 3; ++i) {
                node.child("size").element(i).positive();
            }
            break;
        case PrimitiveKind::Cylinder:
            node.allowOnly({"kind", "radius", "height", "placement", "centered", "subtract"});
            primitive.radius = node.child("radius").positive();
            primitive.height = node.child("height").positive();
            break;
        case PrimitiveKind::Cone:
            node.allowOnly({"kind", "radius", "topRadius", "height", "placement", "centered", "subtract"});
            primitive.radius = node.child("radius").nonNegative();
            primitive.topRadius = node.child("topRadius").nonNegative();
            primitive.height = node.child("height").positive();
            // One of the radii may be 0, which gives a pointed cone. Equal radii are refused, and
            // with them the case in which both are 0.
            if (primitive.radius == primitive.topRadius) {
                node.fail("a cone needs two different radii (use a cylinder)");
            }
            break;
        case PrimitiveKind::Sphere:
            // "centered" is missing from this list, so a sphere that states it is refused.
            node.allowOnly({"kind", "radius", "placement", "subtract"});
            primitive.radius = node.child("radius").positive();
            break;
    }
    primitive.placement = readPlacement(node, "placement");
    if (auto centered = node.optionalChild("centered")) {
        primitive.centered = centered->boolean();
    }
    if (auto subtract = node.optionalChild("subtract")) {
        primitive.subtract = subtract->boolean();
        // Only a true value is refused: the first primitive may state "subtract" as false.
        if (primitive.subtract && first) {
            subtract->fail("the first primitive cannot be subtracted");
        }
    }
    return primitive;
}

Shape readShape(const JsonNode& node) {
    node.allowOnly({"primitives"});
    const JsonNode primitives = node.child("primitives");
    const std::size_t count = primitives.arraySize();
    if (count == 0) {
        primitives.fail("a shape needs at least one primitive");
    }
    Shape shape;
    // The order of the list is kept. It matters, since a primitive can be subtracted and the first
    // one is treated specially.
    for (std::size_t i = 0; i < count; ++i) {
        shape.primitives.push_back(readPrimitive(primitives.element(i), i == 0));
    }
    return shape;
}

// All six numbers are required. The matrix is filled symmetrically from them, each product going
// to two places with its sign as given. Only the three diagonal moments must not be negative.
Matrix3 readInertia(const JsonNode& node) {
    node.allowOnly({"xx", "yy", "zz", "xy", "yz", "zx"});
    Matrix3 inertia{};
    inertia[0][0] = node.child("xx").nonNegative();
    inertia[1][1] = node.child("yy").nonNegative();
    inertia[2][2] = node.child("zz").nonNegative();
    inertia[0][1] = inertia[1][0] = node.child("xy").number();
    inertia[1][2] = inertia[2][1] = node.child("yz").number();
    inertia[2][0] = inertia[0][2] = node.child("zx").number();
    return inertia;
}

// Mass, centre and inertia have to be given together; volume and area are optional, but positive
// when present.
MassProperties readMassProperties(const JsonNode& node) {
    node.allowOnly({"mass", "volume", "surfaceArea", "centerOfMass", "inertia"});
    MassProperties properties;
    properties.mass = node.child("mass").positive();
    properties.centerOfMass = node.child("centerOfMass").vec3();
    properties.inertia = readInertia(node.child("inertia"));
    // Volume and area, when left out (0), are taken from the shape by the geometry layer.
    if (auto volume = node.optionalChild("volume")) {
        properties.volume = volume->positive();
    }
    if (auto area = node.optionalChild("surfaceArea")) {
        properties.surfaceArea = area->positive();
    }
    return properties;
}

// Coordinate systems and datum planes: a name and a frame.
template <typename T>
T readNamedFrame(const JsonNode& node) {
    // The frame members stand directly beside the name and not in an object of their own, so the
    // same node is passed to readFrame below.
    node.allowOnly({"name", FRAME_KEYS});
    T item;
    item.name = node.child("name").nonEmptyText();
    item.frame = readFrame(node);
    item.cad = node.cadBlocks();
    return item;
}

DatumPoint readPoint(const JsonNode& node) {
    node.allowOnly({"name", "position"});
    DatumPoint point;
    point.name = node.child("name").nonEmptyText();
    point.position = node.child("position").vec3();
    point.cad = node.cadBlocks();
    return point;
}

DatumAxis readAxis(const JsonNode& node) {
    node.allowOnly({"name", "start", "end"});
    DatumAxis axis;
    axis.name = node.child("name").nonEmptyText();
    axis.start = node.child("start").vec3();
    axis.end = node.child("end").vec3();
    // Two equal points give no direction.
    if (sameVec(axis.start, axis.end)) {
        node.fail("an axis needs two different points");
    }
    axis.cad = node.cadBlocks();
    return axis;
}

// Name and kind are read first, then the members allowed for that kind are checked. The frame is
// read at the end for all kinds; a line may not state frame members, so it keeps the default
// frame.
Curve readCurve(const JsonNode& node) {
    node.expectObject();
    Curve curve;
    curve.name = node.child("name").nonEmptyText();
    curve.kind = readEnum(node.child("kind"), kCurveKinds);
    switch (curve.kind) {
        case CurveKind::Line:
            node.allowOnly({"name", "kind", "start", "end"});
            curve.start = node.child("start").vec3();
            curve.end = node.child("end").vec3();
            if (sameVec(curve.start, curve.end)) {
                node.fail("a line needs two different points");
            }
            break;
        case CurveKind::Circle:
            node.allowOnly({"name", "kind", "radius", FRAME_KEYS});
            curve.radius = node.child("radius").positive();
            curve.endAngle = 2.0 * kPi;
            break;
        case CurveKind::Arc:
        case CurveKind::Ellipse: {
            const bool ellipse = curve.kind == CurveKind::Ellipse;
            if (ellipse) {
                node.allowOnly(
                    {"name", "kind", "radius", "minorRadius", "startDegrees", "endDegrees", FRAME_KEYS});
                curve.minorRadius = node.child("minorRadius").positive();
            } else {
                node.allowOnly({"name", "kind", "radius", "startDegrees", "endDegrees", FRAME_KEYS});
            }
            curve.radius = node.child("radius").positive();
            // A whole ellipse when no angles are given; an arc must say where it runs.
            curve.endAngle = 2.0 * kPi;
            // For an ellipse, giving one of the angles makes the other one required too. An arc
            // always takes this branch and so cannot do without either.
            if (!ellipse || node.has("startDegrees") || node.has("endDegrees")) {
                curve.startAngle = readDegrees(node.child("startDegrees"));
                curve.endAngle = readDegrees(node.child("endDegrees"));
            }
            // The end has to be the larger number: an arc across zero runs from 350 to 370, not
            // from 350 to 10. The small allowance lets a full turn such as 30 to 390 pass in spite
            // of rounding.
            if (!(curve.endAngle > curve.startAngle) ||
                curve.endAngle - curve.startAngle > 2.0 * kPi + 1e-12) {
                node.fail("\"endDegrees\" must exceed \"startDegrees\" by at most 360");
            }
            break;
        }
    }
    curve.frame = readFrame(node);
    curve.cad = node.cadBlocks();
    return curve;
}

// Built like readCurve: the kind decides which members are allowed and required, and the frame is
// common to all kinds.
Surface readSurface(const JsonNode& node) {
    node.expectObject();
    Surface surface;
    surface.name = node.child("name").nonEmptyText();
    surface.kind = readEnum(node.child("kind"), kSurfaceKinds);
    switch (surface.kind) {
        case SurfaceKind::Plane:
            node.allowOnly({"name", "kind", FRAME_KEYS});
            break;
        case SurfaceKind::Cylinder:
            node.allowOnly({"name", "kind", "radius", FRAME_KEYS});
            surface.radius = node.child("radius").positive();
            break;
        case SurfaceKind::Cone: {
            node.allowOnly({"name", "kind", "halfAngleDegrees", FRAME_KEYS});
            const JsonNode angle = node.child("halfAngleDegrees");
            const double degrees = angle.number();
            // At 0 the cone would shrink to a line and at 90 it would be flat, so both ends are
            // excluded. The value is read here instead of by readDegrees because of this narrower
            // range; 30 is stored as about 0.5236.
            if (!(degrees > 0.0 && degrees < 90.0)) {
                angle.fail("must lie strictly between 0 and 90");
            }
            surface.halfAngle = degrees * kPi / 180.0;
            break;
        }
        case SurfaceKind::Torus:
            node.allowOnly({"name", "kind", "radius", "minorRadius", FRAME_KEYS});
            surface.radius = node.child("radius").positive();
            surface.minorRadius = node.child("minorRadius").positive();
            break;
        case SurfaceKind::Spline: {
            node.allowOnly({"name", "kind", "uCount", "vCount", "controlPoints", FRAME_KEYS});
            surface.uCount = node.child("uCount").integer();
            surface.vCount = node.child("vCount").integer();
            // Has to come before the product below: a negative count would turn into a huge number
            // when cast to std::size_t.
            if (surface.uCount < 2 || surface.vCount < 2) {
                node.fail("a spline needs at least 2 x 2 control points");
            }
            const JsonNode points = node.child("controlPoints");
            const std::size_t count = points.arraySize();
            // Both counts are widened before they are multiplied, so the product cannot overflow
            // an int. 3 by 4 needs exactly 12 points.
            if (count !=
                static_cast<std::size_t>(surface.uCount) * static_cast<std::size_t>(surface.vCount)) {
                points.fail("expected uCount x vCount = " +
                            std::to_string(static_cast<std::size_t>(surface.uCount) *
                                           static_cast<std::size_t>(surface.vCount)) +
                            " points, got " + std::to_string(count));
            }
            // The points stay in one flat list in the order of the fixture.
            for (std::size_t i = 0; i < count; ++i) {
                surface.controlPoints.push_back(points.element(i).vec3());
            }
            break;
        }
    }
    surface.frame = readFrame(node);
    surface.cad = node.cadBlocks();
    return surface;
}

// A component of a constraint path, as written: an id (number) or a component name (string).
struct PathStep {
    // Kept because the step is resolved long after its node is gone, and an error still has to
    // name the exact element.
    std::string pointer;
    // Chooses which of the two members below counts: id when true, name when false.
    bool byId{true};
    int id{0};
    std::string name;
};

struct PendingReference {
    // Leads from the assembly that owns the constraint downwards, one component per step. No steps
    // at all means a datum of the owner itself.
    std::vector<PathStep> steps;
    std::string pointer;  // of the reference object
};

struct PendingConstraint {
    PendingReference first;
    PendingReference second;
};

// Fills in what can be known from the node alone. The path and the kind of datum in the result are
// left for resolveReference, which works from the steps stored in pending.
ConstraintReference readReference(const JsonNode& node, PendingReference& pending) {
    node.allowOnly({"component", "path", "datum", "point"});
    ConstraintReference reference;
    pending.pointer = node.pointer();
    if (node.has("component") && node.has("path")) {
        node.fail("give either \"component\" or \"path\", not both");
    }
    auto readStep = [](const JsonNode& stepNode) {
        PathStep step;
        step.pointer = stepNode.pointer();
        // The JSON type decides, not the content: 3 is an id, "3" is a name. A number such as 3.0
        // is not an integer to the parser library and is refused.
        if (stepNode.value().is_string()) {
            step.byId = false;
            step.name = stepNode.nonEmptyText();
        } else if (stepNode.value().is_number_integer()) {
            step.id = stepNode.integer();
        } else {
            stepNode.fail("expected a component id or name, got " + stepNode.typeName());
        }
        return step;
    };
    // "component" is the short form of a path with a single step. With neither member the steps
    // stay empty.
    if (auto component = node.optionalChild("component")) {
        pending.steps.push_back(readStep(*component));
    } else if (auto path = node.optionalChild("path")) {
        const std::size_t count = path->arraySize();
        for (std::size_t i = 0; i < count; ++i) {
            pending.steps.push_back(readStep(path->element(i)));
        }
    }
    reference.datum = node.child("datum").nonEmptyText();
    if (auto point = node.optionalChild("point")) {
        reference.point = readEnum(*point, kCurvePoints);
    }
    return reference;
}

Constraint readConstraint(const JsonNode& node, std::size_t index, PendingConstraint& pending) {
    node.allowOnly({"name", "kind", "first", "second", "offset", "angleDegrees", "orientation"});
    Constraint constraint;
    constraint.kind = readEnum(node.child("kind"), kConstraintKinds);
    if (auto name = node.optionalChild("name")) {
        constraint.name = name->nonEmptyText();
    } else {
        // The index counts all constraints of the model from 0, whatever their kind, so the third
        // constraint gets the name of its kind followed by _2.
        constraint.name = std::string(kConstraintKinds.nameOf(constraint.kind)) + "_" + std::to_string(index);
    }
    constraint.first = readReference(node.child("first"), pending.first);
    constraint.second = readReference(node.child("second"), pending.second);
    // One field serves both members: radians for an angle constraint, the plain number otherwise.
    // Each member is refused for the wrong kind, so the unit of the stored offset always follows
    // from the kind.
    if (auto angle = node.optionalChild("angleDegrees")) {
        if (constraint.kind != ConstraintKind::Angle) {
            angle->fail("only angle constraints take \"angleDegrees\"");
        }
        constraint.offset = readDegrees(*angle);
    }
    if (auto offset = node.optionalChild("offset")) {
        if (constraint.kind == ConstraintKind::Angle) {
            offset->fail("an angle constraint takes \"angleDegrees\"");
        }
        constraint.offset = offset->number();
    }
    if (auto orientation = node.optionalChild("orientation")) {
        constraint.orientation = readEnum(*orientation, kOrientations);
    }
    constraint.cad = node.cadBlocks();
    return constraint;
}

Component readComponent(const JsonNode& node) {
    node.allowOnly({"id", "name", "model", "placement", "status", "visible", "frozen", "underconstrained"});
    Component component;
    if (auto id = node.optionalChild("id")) {
        component.id = id->integer();
        // 0 later stands for an id that was not given. An explicit 0 would be mistaken for that
        // and silently replaced, so it is refused here.
        if (component.id <= 0) {
            id->fail("a component id must be positive");
        }
    }
    if (auto name = node.optionalChild("name")) {
        component.name = name->text();
    }
    // Only the name is stored. The model may come later in the list, so whether it exists is
    // checked after all models have been read.
    component.model = node.child("model").nonEmptyText();
    component.placement = readPlacement(node, "placement");
    if (auto status = node.optionalChild("status")) {
        component.status = readEnum(*status, kComponentStatuses);
    }
    if (auto visible = node.optionalChild("visible")) {
        component.visible = visible->boolean();
    }
    if (auto frozen = node.optionalChild("frozen")) {
        component.frozen = frozen->boolean();
    }
    if (auto under = node.optionalChild("underconstrained")) {
        component.underconstrained = under->boolean();
    }
    component.cad = node.cadBlocks();
    return component;
}

// A missing key leaves the list empty. The items keep the order of the JSON array, and the later
// checks rely on it: they use the index of an item to find its node again for an error.
template <typename T, typename Reader>
void readList(const JsonNode& model, const char* key, std::vector<T>& into, Reader reader) {
    if (auto list = model.optionalChild(key)) {
        const std::size_t count = list->arraySize();
        for (std::size_t i = 0; i < count; ++i) {
            into.push_back(reader(list->element(i)));
        }
    }
}

// Holds what has to last from reading the models to resolving their constraints: the default units
// and the pending references. Meant for a single parse of one document.
class FixtureParser {
  public:
    // Keeps a reference to the source name, so the caller's string has to outlive the parser.
    FixtureParser(const json& document, const std::string& source)
        : source_(source), root_(document, "", source) {}

    Fixture parse() {
        root_.allowOnly({"root", "units", "models", "description"});
        Fixture fixture;
        fixture.sourceName = source_;
        if (auto units = root_.optionalChild("units")) {
            // Has to be set before the first model is read, since readModel copies it.
            defaultUnits_ = readUnits(*units);
        }
        const JsonNode models = root_.child("models");
        const std::size_t count = models.arraySize();
        if (count == 0) {
            models.fail("a fixture needs at least one model");
        }
        // Sized before the loop, because each model is handed its own entry by index. Entry i
        // belongs to model i from here on.
        pendingConstraints_.resize(count);
        std::map<std::string, std::size_t> modelIndex;
        for (std::size_t i = 0; i < count; ++i) {
            const JsonNode modelNode = models.element(i);
            fixture.models.push_back(readModel(modelNode, pendingConstraints_[i]));
            // Models are referred to by name alone, so names have to be unique. emplace refuses a
            // name it already holds, and the error is put on the later of the two.
            if (!modelIndex.emplace(fixture.models.back().name, i).second) {
                modelNode.child("name").fail("a second model named \"" + fixture.models.back().name + "\"");
            }
        }
        // The order of these three steps matters. The first makes sure that every component names
        // an existing model; the other two look models up without checking for that again.
        // Constraints come last, as they walk down through components.
        checkComponentModels(fixture, models);
        checkNesting(fixture, models);
        resolveConstraints(fixture);
        const JsonNode rootName = root_.child("root");
        fixture.root = rootName.nonEmptyText();
        // The name only has to exist: a part may be the root as well as an assembly.
        if (fixture.findModel(fixture.root) == nullptr) {
            rootName.fail("no model named \"" + fixture.root + "\"");
        }
        return fixture;
    }

  private:
    Model readModel(const JsonNode& node, std::vector<PendingConstraint>& pending) {
        node.allowOnly({"name", "kind", "units", "appearance", "shape", "density", "massProperties",
                        "coordinateSystems", "points", "axes", "planes", "edges", "curves", "surfaces"},
                       {"components", "constraints", "description"});
        Model model;
        model.name = node.child("name").nonEmptyText();
        model.kind = readEnum(node.child("kind"), kModelKinds);
        model.units = defaultUnits_;
        // Units given by the model replace the default as a whole. readUnits starts from the
        // defaults of Units, not from those of the fixture, so a model that states only a length
        // does not inherit the fixture's mass.
        if (auto units = node.optionalChild("units")) {
            model.units = readUnits(*units);
        }
        if (auto appearance = node.optionalChild("appearance")) {
            model.appearance = readAppearance(*appearance);
        }
        if (model.kind == ModelKind::Part) {
            // These members have a message of their own that says why they do not fit the kind,
            // and the same is done for an assembly below.
            for (const char* key : {"components", "constraints"}) {
                if (auto wrong = node.optionalChild(key)) {
                    wrong->fail(std::string("a part has no ") + key);
                }
            }
            model.shape = readShape(node.child("shape"));
            if (auto density = node.optionalChild("density")) {
                model.density = density->positive();
            }
            if (auto mass = node.optionalChild("massProperties")) {
                model.massProperties = readMassProperties(*mass);
            }
        } else {
            for (const char* key : {"shape", "density", "massProperties"}) {
                if (auto wrong = node.optionalChild(key)) {
                    wrong->fail(std::string("an assembly has no ") + key + " of its own");
                }
            }
        }
        readList(node, "coordinateSystems", model.coordinateSystems, readNamedFrame<CoordinateSystem>);
        readList(node, "points", model.points, readPoint);
        readList(node, "axes", model.axes, readAxis);
        readList(node, "planes", model.planes, readNamedFrame<DatumPlane>);
        readList(node, "edges", model.edges, readCurve);
        readList(node, "curves", model.curves, readCurve);
        readList(node, "surfaces", model.surfaces, readSurface);
        checkDatumNames(node, model);
        readList(node, "components", model.components, readComponent);
        // Has to be done for all models before any constraint is resolved, because the resolved
        // paths consist of component ids.
        assignComponentIds(node, model);
        if (auto constraints = node.optionalChild("constraints")) {
            const std::size_t count = constraints->arraySize();
            // Sized to match the constraints, so that pending[i] and constraint i belong together
            // in resolveConstraints.
            pending.resize(count);
            for (std::size_t i = 0; i < count; ++i) {
                model.constraints.push_back(readConstraint(constraints->element(i), i, pending[i]));
            }
        }
        model.cad = node.cadBlocks();
        return model;
    }

    // A constraint gives the name of a datum without its kind, so a name may occur only once
    // across all seven lists and not just within one. The lists share one set, and the error falls
    // on the name met second.
    static void checkDatumNames(const JsonNode& node, const Model& model) {
        std::set<std::string> seen;
        auto check = [&](const char* key, const auto& items) {
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (!seen.insert(items[i].name).second) {
                    node.child(key).element(i).child("name").fail("a second datum named \"" + items[i].name +
                                                                  "\" in this model");
                }
            }
        };
        check("coordinateSystems", model.coordinateSystems);
        check("points", model.points);
        check("axes", model.axes);
        check("planes", model.planes);
        check("edges", model.edges);
        check("curves", model.curves);
        check("surfaces", model.surfaces);
    }

    // Ids left out are numbered from 1 upwards, skipping the ids the fixture gives.
    static void assignComponentIds(const JsonNode& node, Model& model) {
        // All given ids are collected before the first is assigned, so that an id given further
        // down is already taken. For components with no id, id 1 and no id, the first gets 2 and
        // the last gets 3.
        std::set<int> used;
        for (std::size_t i = 0; i < model.components.size(); ++i) {
            const int id = model.components[i].id;
            if (id != 0 && !used.insert(id).second) {
                node.child("components")
                    .element(i)
                    .child("id")
                    .fail("a second component with id " + std::to_string(id) + " in this assembly");
            }
        }
        int next = 1;
        for (Component& component : model.components) {
            if (component.id == 0) {
                // next is never reset, so the search carries on behind the last assigned id
                // instead of starting over for each component.
                while (used.count(next) != 0) {
                    ++next;
                }
                component.id = next;
                used.insert(next);
            }
        }
    }

    // From here on a component's model can be looked up by name without a null check, which
    // checkNesting and resolveReference both make use of.
    static void checkComponentModels(const Fixture& fixture, const JsonNode& models) {
        for (std::size_t i = 0; i < fixture.models.size(); ++i) {
            const Model& model = fixture.models[i];
            for (std::size_t j = 0; j < model.components.size(); ++j) {
                if (fixture.findModel(model.components[j].model) == nullptr) {
                    models.element(i)
                        .child("components")
                        .element(j)
                        .child("model")
                        .fail("no model named \"" + model.components[j].model + "\"");
                }
            }
        }
    }

    // Depth-first over the assembly models, on a stack of its own so that no chain of sub-assemblies
    // can exhaust the call stack; a model met again on the current chain closes a cycle.
    void checkNesting(const Fixture& fixture, const JsonNode& models) {
        // The chain and the states work with indexes, which also lead back to the JSON node of a
        // model when an error has to be placed.
        std::unordered_map<std::string, std::size_t> index;
        for (std::size_t i = 0; i < fixture.models.size(); ++i) {
            index.emplace(fixture.models[i].name, i);
        }
        struct Level {
            std::size_t model;
            // Where to carry on when the walk returns to this model, in place of the loop variable
            // a recursive function would keep.
            std::size_t nextComponent;
        };
        std::vector<int> state(fixture.models.size(), 0);  // 0 unseen, 1 on the chain, 2 done
        std::vector<Level> chain;
        // Every model is tried as a start, since some may not be reachable from the others. A
        // model that is done is not walked again, so each component is looked at once.
        for (std::size_t start = 0; start < fixture.models.size(); ++start) {
            if (state[start] != 0) {
                continue;
            }
            state[start] = 1;
            chain.push_back({start, 0});
            while (!chain.empty()) {
                // A reference into the vector, which push_back further down may invalidate. It
                // must not be used after that point; the next round takes a new one.
                Level& level = chain.back();
                const Model& model = fixture.models[level.model];
                if (level.nextComponent == model.components.size()) {
                    state[level.model] = 2;
                    chain.pop_back();
                    continue;
                }
                // Advanced before going down, so that the walk continues with the next component
                // when it comes back.
                const std::size_t j = level.nextComponent++;
                const std::size_t child = index.at(model.components[j].model);
                const JsonNode where =
                    models.element(level.model).child("components").element(j).child("model");
                // Met again while still on the chain, so it contains itself. With A holding B, B
                // holding C and C holding B, the chain is A, B, C and the text reads "B -> C ->
                // B"; A is left out because the listing starts at the repeated model.
                if (state[child] == 1) {
                    std::string cycle;
                    bool inCycle = false;
                    for (const Level& link : chain) {
                        inCycle = inCycle || link.model == child;
                        if (inCycle) {
                            cycle += fixture.models[link.model].name + " -> ";
                        }
                    }
                    where.fail("assemblies contain each other: " + cycle + fixture.models[child].name);
                }
                // A model that is already done is skipped: the same sub-assembly may be used in
                // several places without forming a cycle.
                if (state[child] == 0) {
                    if (fixture.models[child].isAssembly() && chain.size() >= kMaxAssemblyDepth) {
                        where.fail("assemblies nested deeper than " + std::to_string(kMaxAssemblyDepth) +
                                   " levels");
                    }
                    state[child] = 1;
                    chain.push_back({child, 0});
                }
            }
        }
    }

    // Uses the same two indexes for the pending entry and the finished constraint, which readModel
    // and parse have kept in step.
    void resolveConstraints(Fixture& fixture) {
        for (std::size_t i = 0; i < fixture.models.size(); ++i) {
            Model& model = fixture.models[i];
            for (std::size_t c = 0; c < model.constraints.size(); ++c) {
                resolveReference(fixture, model, pendingConstraints_[i][c].first, model.constraints[c].first);
                resolveReference(fixture, model, pendingConstraints_[i][c].second,
                                 model.constraints[c].second);
            }
        }
    }

    // Starts at the owner and goes to the model of the component found at each step. For the path
    // 3, "bolt" it takes component 3 of the owner, then the one named bolt in that component's
    // model; if that one has id 7, the stored path is 3, 7.
    void resolveReference(const Fixture& fixture, const Model& owner, const PendingReference& pending,
                          ConstraintReference& reference) const {
        const Model* current = &owner;
        for (std::size_t s = 0; s < pending.steps.size(); ++s) {
            const PathStep& step = pending.steps[s];
            const std::string& where = step.pointer;
            // Checked at every step, since a path may reach a part before its last step.
            if (!current->isAssembly()) {
                throw FixtureError(source_, where,
                                   "\"" + current->name + "\" is a part and has no components");
            }
            const Component* component = nullptr;
            if (step.byId) {
                component = current->findComponent(step.id);
                if (component == nullptr) {
                    throw FixtureError(
                        source_, where,
                        "no component with id " + std::to_string(step.id) + " in \"" + current->name + "\"");
                }
            } else {
                // Names of components may repeat, unlike ids, so all candidates are counted. A
                // name that fits more than one is refused instead of quietly taking the first.
                int matches = 0;
                for (const Component& candidate : current->components) {
                    if (candidate.name == step.name) {
                        component = component == nullptr ? &candidate : component;
                        ++matches;
                    }
                }
                if (matches == 0) {
                    throw FixtureError(
                        source_, where,
                        "no component named \"" + step.name + "\" in \"" + current->name + "\"");
                }
                if (matches > 1) {
                    throw FixtureError(source_, where,
                                       "more than one component named \"" + step.name + "\" in \"" +
                                           current->name + "\"; give its id");
                }
            }
            // Steps given by name are stored as ids too, so the finished path no longer depends on
            // names.
            reference.path.push_back(component->id);
            // Not null, because checkComponentModels has already run.
            current = fixture.findModel(component->model);
        }
        // Searched in the model the path ended at, which is the owner itself when there were no
        // steps.
        const auto datum = current->findDatum(reference.datum);
        if (!datum) {
            throw FixtureError(source_, pending.pointer + "/datum",
                               "no datum named \"" + reference.datum + "\" in \"" + current->name + "\"");
        }
        reference.datumKind = datum->kind;
        // An axis belongs here because it is stated by a start and an end point, just like a line.
        const bool curveLike = datum->kind == DatumKind::Edge || datum->kind == DatumKind::Curve ||
                               datum->kind == DatumKind::Axis;
        // A reference to the whole datum is fine for every kind; only asking for a single point of
        // it needs something that has ends.
        if (reference.point != CurvePoint::Whole && !curveLike) {
            throw FixtureError(source_, pending.pointer + "/point",
                               "only edges, curves and axes have a start and an end");
        }
    }

    const std::string& source_;
    JsonNode root_;
    Units defaultUnits_;
    // First index the model, second the constraint within it, as in fixture.models and
    // model.constraints.
    std::vector<std::vector<PendingConstraint>> pendingConstraints_;
};

// nlohmann's messages start with "[json.exception.parse_error.101] "; the rest says where and what.
std::string withoutExceptionTag(const std::string& message) {
    if (!message.empty() && message.front() == '[') {
        const std::size_t end = message.find("] ");
        if (end != std::string::npos) {
            return message.substr(end + 2);
        }
    }
    return message;
}

}  // namespace

Fixture parseFixture(const std::string& text, const std::string& sourceName) {
    json document;
    try {
        // Copying JSON values recurses; a document nested without bound would overflow the stack.
        document = json::parse(text, [&sourceName](int depth, json::parse_event_t, json&) {
            // Checked while the text is being parsed, so a document that is too deep is given up
            // before it has been built. The FixtureError thrown here is not a json::exception and
            // passes the handler below.
            if (depth > kMaxNesting) {
                throw FixtureError(sourceName, "",
                                   "nested deeper than " + std::to_string(kMaxNesting) + " levels");
            }
            // Returning true keeps the value; false would make the library drop it from the
            // document.
            return true;
        });
    } catch (const json::exception& e) {
        throw FixtureError(sourceName, "", "not valid JSON: " + withoutExceptionTag(e.what()));
    }
    try {
        // The parser refers to the document and the name, and both live until the finished Fixture
        // has been returned.
        return FixtureParser(document, sourceName).parse();
    } catch (const FixtureError&) {
        // Passed on as it is, with the JSON pointer it carries; only exceptions of the library are
        // rewritten below.
        throw;
    } catch (const json::exception& e) {
        // A check above that missed a type; still reported as a fault of the fixture.
        throw FixtureError(sourceName, "", withoutExceptionTag(e.what()));
    }
}

// The path is also the source name, so the errors found in the content name the file.
Fixture loadFixture(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw FixtureError(path, "", "cannot open the file");
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Tells a failed read from an empty file. An empty file gets past this point as empty text and
    // is then reported by parseFixture as not being valid JSON.
    if (in.bad()) {
        throw FixtureError(path, "", "cannot read the file");
    }
    return parseFixture(text.str(), path);
}

}  // namespace fixture
