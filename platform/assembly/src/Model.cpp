/*
 * Implements the fixture's data types: comparison, conversion of a frame to a matrix, evaluation
 * of a curve, and lookup of components, datums and models. A failed lookup gives a null pointer or
 * an empty optional; only rootModel turns it into a FixtureError. Returned pointers lead into the
 * owning vectors and last only until those are changed. Model lookup by name goes through an index
 * that findModel refreshes on demand.
 */
#include <cmath>

#include "fixture/Curve.h"
#include "fixture/Fixture.h"
#include "fixture/FixtureError.h"
#include "fixture/Frame.h"
#include "fixture/Model.h"
#include "fixture/Primitive.h"
#include "fixture/Units.h"

namespace fixture {

// Coordinates are compared exactly, with no tolerance, so frames that differ only by rounding are
// unequal, and so are primitives placed by them.
bool operator==(const Frame& a, const Frame& b) {
    return a.origin == b.origin && a.xAxis == b.xAxis && a.yAxis == b.yAxis && a.zAxis == b.zAxis;
}

// The axes become columns and the origin the fourth column, so the matrix takes a column vector
// from the frame's coordinates to the surrounding ones: (1, 0, 0, 1) becomes origin + xAxis.
Matrix4 toMatrix(const Frame& frame) {
    Matrix4 m{};
    for (int row = 0; row < 3; ++row) {
        m[row][0] = frame.xAxis[row];
        m[row][1] = frame.yAxis[row];
        m[row][2] = frame.zAxis[row];
        m[row][3] = frame.origin[row];
    }
    m[3][3] = 1.0;
    return m;
}

bool operator==(const Units& a, const Units& b) {
    return a.system == b.system && a.type == b.type && a.length == b.length && a.mass == b.mass &&
           a.force == b.force && a.time == b.time && a.angle == b.angle;
}

// Every field counts, even one that the kind does not use: two spheres of equal radius but
// different height are unequal.
bool operator==(const Primitive& a, const Primitive& b) {
    return a.kind == b.kind && a.placement == b.placement && a.size == b.size && a.radius == b.radius &&
           a.topRadius == b.topRadius && a.height == b.height && a.centered == b.centered &&
           a.subtract == b.subtract;
}

// Maps t = 0 to the start and t = 1 to the end; values outside are not clamped and extrapolate.
// For an arc of radius 2 from 0 to pi, t = 0.5 gives the angle pi / 2 and so the point origin + 2
// * yAxis.
Vec3 pointAt(const Curve& curve, double t) {
    if (curve.kind == CurveKind::Line) {
        Vec3 p{};
        for (int i = 0; i < 3; ++i) {
            p[i] = curve.start[i] + t * (curve.end[i] - curve.start[i]);
        }
        return p;
    }
    const double angle = curve.startAngle + t * (curve.endAngle - curve.startAngle);
    // For an ellipse, radius is the half-axis along xAxis and minorRadius the one along yAxis. Its
    // angle is then the ellipse's parameter, not the true polar angle of the point.
    const double minor = curve.kind == CurveKind::Ellipse ? curve.minorRadius : curve.radius;
    const double u = curve.radius * std::cos(angle);
    const double v = minor * std::sin(angle);
    Vec3 p{};
    for (int i = 0; i < 3; ++i) {
        p[i] = curve.frame.origin[i] + u * curve.frame.xAxis[i] + v * curve.frame.yAxis[i];
    }
    return p;
}

const Component* Model::findComponent(int id) const {
    for (const Component& component : components) {
        if (component.id == id) {
            return &component;
        }
    }
    return nullptr;
}

const Component* Model::findComponent(const std::string& componentName) const {
    for (const Component& component : components) {
        if (component.name == componentName) {
            return &component;
        }
    }
    return nullptr;
}

namespace {

template <typename T>
bool findNamed(const std::vector<T>& items, const std::string& name, DatumKind kind, DatumLocation& found) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].name == name) {
            // Written only on a match, so one variable can pass through the whole chain in
            // findDatum. The index refers to the vector of the given kind.
            found = DatumLocation{kind, i};
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<DatumLocation> Model::findDatum(const std::string& datumName) const {
    DatumLocation found;
    // The order of the calls decides when a name occurs in several lists: a point named "A" hides
    // a plane named "A".
    if (findNamed(points, datumName, DatumKind::Point, found) ||
        findNamed(axes, datumName, DatumKind::Axis, found) ||
        findNamed(planes, datumName, DatumKind::Plane, found) ||
        findNamed(edges, datumName, DatumKind::Edge, found) ||
        findNamed(curves, datumName, DatumKind::Curve, found) ||
        findNamed(surfaces, datumName, DatumKind::Surface, found) ||
        findNamed(coordinateSystems, datumName, DatumKind::CoordinateSystem, found)) {
        return found;
    }
    return std::nullopt;
}

const Model* Fixture::findModel(const std::string& name) const {
    auto lookUp = [&]() -> const Model* {
        // An index entry is only a hint: position and name are checked again, since a model may
        // have been renamed after indexing.
        auto found = modelIndex_.find(name);
        if (found != modelIndex_.end() && found->second < models.size() &&
            models[found->second].name == name) {
            return &models[found->second];
        }
        return nullptr;
    };
    // New storage or a new size shows that the vector changed. The index is rebuilt here inside a
    // const method, so even read-only lookups must not run at the same time in several threads.
    if (indexedData_ != models.data() || indexedSize_ != models.size()) {
        modelIndex_.clear();
        for (std::size_t i = 0; i < models.size(); ++i) {
            // emplace keeps the first of several models with one name, the same one the linear
            // search below would find.
            modelIndex_.emplace(models[i].name, i);
        }
        indexedData_ = models.data();
        indexedSize_ = models.size();
    }
    if (const Model* model = lookUp()) {
        return model;
    }
    // A model renamed in place since the index was built: the slow way, as before.
    for (const Model& model : models) {
        if (model.name == name) {
            return &model;
        }
    }
    return nullptr;
}

Model* Fixture::findModel(const std::string& name) {
    // Dropping const is allowed because this overload runs only on a Fixture that is not const.
    return const_cast<Model*>(static_cast<const Fixture*>(this)->findModel(name));
}

const Model& Fixture::rootModel() const {
    const Model* model = findModel(root);
    if (model == nullptr) {
        throw FixtureError(sourceName, "/root", "no model named \"" + root + "\"");
    }
    return *model;
}

FixtureError::FixtureError(const std::string& source, const std::string& where, const std::string& what)
    : std::runtime_error(source + ": " + (where.empty() ? "(document)" : where) + ": " + what),
      source_(source),
      where_(where) {}

FixtureError::~FixtureError() = default;

}  // namespace fixture
