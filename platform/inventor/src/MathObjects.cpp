/*
 * Builds the matrix, point, vector, line and plane objects, the factory that creates them for
 * scripts, and a general counted collection. Each geometry maker keeps its numbers in a shared
 * value that the object holds and its handlers capture, so a method given another object reads
 * that object's current numbers through argumentState. Geometry results are new objects made from
 * copied numbers and handed over through returnObject or outObject. Handlers with arguments check
 * them before changing their value, so a refused argument leaves it as it was.
 */
#include <cmath>

#include "GeometryValues.h"
#include "Objects.h"
#include "com/ComSafeArray.h"
#include "inventor/InventorIds.h"

namespace inventor::objects {

namespace {

double dot(const Vector3& a, const Vector3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

Vector3 cross(const Vector3& a, const Vector3& b) {
    // The order of the operands sets the sign: X cross Y is (0, 0, 1), Y cross X is (0, 0, -1).
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double length(const Vector3& v) {
    return std::sqrt(dot(v, v));
}

Vector3 minus(const Vector3& a, const Vector3& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

// The value of the stand-in object of kind T passed as argument `index`.
template <class T>
HRESULT argumentState(const Invocation& call, unsigned index, std::shared_ptr<T>& out) {
    // A missing or non-object argument gives the error from call.object. An object without a T,
    // such as a point where a matrix is wanted, gives E_INVALIDARG, so out is set whenever this
    // succeeds.
    IDispatch* object = nullptr;
    const HRESULT hr = call.object(index, object);
    if (FAILED(hr))
        return hr;
    out = stateOf<T>(object);
    return out ? S_OK : E_INVALIDARG;
}

// A vector or a unit vector passed as argument `index`.
HRESULT argumentVector(const Invocation& call, unsigned index, Vector3& out) {
    // Plain and unit vectors both hold a VectorValue, so one lookup serves both.
    std::shared_ptr<VectorValue> v;
    const HRESULT hr = argumentState(call, index, v);
    if (SUCCEEDED(hr))
        out = v->v;
    return hr;
}

// Adds the X, Y and Z properties. Their ids must follow each other without gaps, since Y takes x +
// 1 and Z takes x + 2. The coordinates are shared with the object's other handlers, so a put here
// is seen by its methods at once.
void coordinates(const Session& s, DispatchObject* object, const std::shared_ptr<Vector3>& value, DISPID x,
                 const std::string& prefix) {
    for (int axis = 0; axis < 3; ++axis) {
        const std::string name = prefix + static_cast<char>('X' + axis);
        // The setter converts straight into the coordinate; a value that is not a number leaves it
        // unchanged.
        object->property(
            x + axis, name, [s, value, axis](Invocation& call) { return call.returnNumber((*value)[axis]); },
            [s, value, axis](Invocation& call) { return call.valueNumber((*value)[axis]); });
    }
}

}  // namespace

IDispatch* matrix(const Session& s, const Matrix4& initial) {
    DispatchObject* object = make(s, "Matrix", "Matrix");
    object->answer(iid::Matrix);
    auto value = std::make_shared<MatrixValue>(MatrixValue{initial});
    // Holding the value is what lets argumentState find it when this matrix is passed to another
    // object's method.
    object->hold(value);
    // GetMatrixData: the 16 cells row by row, into the caller's array (a reference to a safe array
    // or to a variant), or as the result when no argument is given.
    const MemberHandler data = [s, value](Invocation& call) {
        std::vector<double> cells;
        // The order matters to readers of the flat array: cell 3 is m[0][3], the X part of the
        // origin, and cell 4 is m[1][0].
        for (const auto& row : value->m)
            cells.insert(cells.end(), row.begin(), row.end());
        com::ComSafeArray array = com::ComSafeArray::ofDoubles(cells);
        if (array.get() == nullptr)
            return E_OUTOFMEMORY;
        if (call.argumentCount() == 0) {
            VARIANT v;
            VariantInit(&v);
            v.vt = VT_ARRAY | VT_R8;
            // The variant only borrows the array. returnVariant copies it, so array keeps its own
            // and must not be detached on this path.
            v.parray = array.get();
            return call.returnVariant(v);
        }
        // outArray takes ownership even when it fails, hence the detach.
        return call.outArray(0, array.detach());
    };
    // The same handler is registered as property and as method under one id, so either way of
    // calling reaches it.
    object->property(dispid::GetMatrixData, "GetMatrixData", data);
    object->method(dispid::GetMatrixData, "GetMatrixData", data);
    // Source and target are the same matrix, so invert has to cope with that. A matrix it cannot
    // invert is reported as E_FAIL.
    object->method(dispid::Invert, "Invert",
                   [s, value](Invocation&) { return invert(value->m, value->m) ? S_OK : E_FAIL; });
    // The argument is the left factor here and the right one in TransformBy. Matrix products do
    // not commute, so swapping the two changes the result.
    object->method(dispid::PreMultiplyBy, "PreMultiplyBy", [s, value](Invocation& call) {
        std::shared_ptr<MatrixValue> other;
        const HRESULT hr = argumentState(call, 0, other);
        if (SUCCEEDED(hr))
            value->m = multiply(other->m, value->m);
        return hr;
    });
    object->method(dispid::TransformBy, "TransformBy", [s, value](Invocation& call) {
        std::shared_ptr<MatrixValue> other;
        const HRESULT hr = argumentState(call, 0, other);
        if (SUCCEEDED(hr))
            value->m = multiply(value->m, other->m);
        return hr;
    });
    object->method(dispid::SetToIdentity, "SetToIdentity", [s, value](Invocation&) {
        value->m = identity();
        return S_OK;
    });
    // The copy gets its own cells; later changes to either matrix do not reach the other.
    object->method(dispid::MatrixCopy, "Copy",
                   [s, value](Invocation& call) { return call.returnObject(matrix(s, value->m)); });
    // Takes the origin as argument 0 and the three axes as arguments 1 to 3.
    object->method(dispid::SetCoordinateSystem, "SetCoordinateSystem", [s, value](Invocation& call) {
        std::shared_ptr<PointValue> origin;
        HRESULT hr = argumentState(call, 0, origin);
        Vector3 axes[3];
        // The loop ends at the first bad axis, and hr keeps that error for the check below.
        for (unsigned i = 0; i < 3 && SUCCEEDED(hr); ++i)
            hr = argumentVector(call, i + 1, axes[i]);
        if (FAILED(hr))
            return hr;
        // Starting from the identity resets the bottom row, which the loops below do not write.
        value->m = identity();
        for (int r = 0; r < 3; ++r) {
            // Axes become columns and the origin becomes the fourth one. An origin of (5, 6, 7)
            // lands in m[0][3], m[1][3] and m[2][3]. The axes are stored as given, without being
            // normalised.
            for (int c = 0; c < 3; ++c)
                value->m[r][c] = axes[c][r];
            value->m[r][3] = origin->p[r];
        }
        return S_OK;
    });
    // The reverse of SetCoordinateSystem: columns are read back into the caller's four
    // out-arguments, with the origin first.
    object->method(dispid::GetCoordinateSystem, "GetCoordinateSystem", [s, value](Invocation& call) {
        Vector3 origin{}, axes[3]{};
        for (int r = 0; r < 3; ++r) {
            origin[r] = value->m[r][3];
            for (int c = 0; c < 3; ++c)
                axes[c][r] = value->m[r][c];
        }
        // outObject takes over each new object or releases it, so stopping at the first refused
        // argument leaks nothing. Arguments filled before that keep their new objects.
        HRESULT hr = call.outObject(0, point(s, origin));
        for (unsigned i = 0; i < 3 && SUCCEEDED(hr); ++i)
            hr = call.outObject(i + 1, vector(s, axes[i]));
        return hr;
    });
    object->property(
        dispid::Cell, "Cell",
        [s, value](Invocation& call) {
            LONG row = 0, column = 0;
            HRESULT hr = call.integer(0, row);
            if (SUCCEEDED(hr))
                hr = call.integer(1, column);
            if (FAILED(hr))
                return hr;
            // Rows and columns count from 1, as scripts expect: Cell(1, 4) is m[0][3].
            if (row < 1 || row > 4 || column < 1 || column > 4)
                return E_INVALIDARG;
            return call.returnNumber(value->m[row - 1][column - 1]);
        },
        [s, value](Invocation& call) {
            LONG row = 0, column = 0;
            double cell = 0;
            HRESULT hr = call.integer(0, row);
            if (SUCCEEDED(hr))
                hr = call.integer(1, column);
            // Only the indices are positional. The new cell value comes apart from them, through
            // valueNumber.
            if (SUCCEEDED(hr))
                hr = call.valueNumber(cell);
            if (FAILED(hr))
                return hr;
            if (row < 1 || row > 4 || column < 1 || column > 4)
                return E_INVALIDARG;
            value->m[row - 1][column - 1] = cell;
            return S_OK;
        });
    return object;
}

IDispatch* point(const Session& s, const Vector3& initial) {
    DispatchObject* object = make(s, "Point", "Point");
    object->answer(iid::Point);
    auto value = std::make_shared<PointValue>(PointValue{initial});
    object->hold(value);
    // This pointer aims at the coordinates but shares ownership of the whole PointValue, so the
    // handlers keep it alive.
    coordinates(s, object, std::shared_ptr<Vector3>(value, &value->p), dispid::PointX, "");
    object->method(dispid::PointTransformBy, "TransformBy", [s, value](Invocation& call) {
        std::shared_ptr<MatrixValue> m;
        const HRESULT hr = argumentState(call, 0, m);
        if (SUCCEEDED(hr))
            value->p = transformPoint(m->m, value->p);
        return hr;
    });
    object->method(dispid::TranslateBy, "TranslateBy", [s, value](Invocation& call) {
        Vector3 by{};
        const HRESULT hr = argumentVector(call, 0, by);
        if (SUCCEEDED(hr))
            for (int i = 0; i < 3; ++i)
                value->p[i] += by[i];
        return hr;
    });
    // The vector runs from this point to the argument: from (1, 2, 3) to (4, 6, 3) it is (3, 4,
    // 0).
    object->method(dispid::VectorTo, "VectorTo", [s, value](Invocation& call) {
        std::shared_ptr<PointValue> other;
        const HRESULT hr = argumentState(call, 0, other);
        return SUCCEEDED(hr) ? call.returnObject(vector(s, minus(other->p, value->p))) : hr;
    });
    // For the points (1, 2, 3) and (4, 6, 3) this is sqrt(9 + 16) = 5.
    object->method(dispid::DistanceTo, "DistanceTo", [s, value](Invocation& call) {
        std::shared_ptr<PointValue> other;
        const HRESULT hr = argumentState(call, 0, other);
        return SUCCEEDED(hr) ? call.returnNumber(length(minus(other->p, value->p))) : hr;
    });
    return object;
}

namespace {

// Shared maker for both kinds of vector. The flag picks the name, the interface id, the property
// ids and, near the end, which further methods exist.
DispatchObject* anyVector(const Session& s, const Vector3& initial, bool unit) {
    DispatchObject* object = make(s, unit ? "UnitVector" : "Vector", unit ? "UnitVector" : "Vector");
    object->answer(unit ? iid::UnitVector : iid::Vector);
    Vector3 start = initial;
    if (unit && length(start) > 0)
        for (double& c : start)
            c /= length(initial);
    auto value = std::make_shared<VectorValue>(VectorValue{start, unit});
    object->hold(value);
    coordinates(s, object, std::shared_ptr<Vector3>(value, &value->v),
                unit ? dispid::UnitVectorX : dispid::VectorX, "");
    // Makes a result of the same kind as this vector, so a unit vector's products and copies are
    // normalised again.
    const auto fresh = [s, unit](const Vector3& v) -> IDispatch* {
        return unit ? unitVector(s, v) : vector(s, v);
    };
    object->method(dispid::VectorTransformBy, "TransformBy", [s, value](Invocation& call) {
        std::shared_ptr<MatrixValue> m;
        const HRESULT hr = argumentState(call, 0, m);
        if (SUCCEEDED(hr))
            value->v = transformVector(m->m, value->v);
        return hr;
    });
    object->method(dispid::DotProduct, "DotProduct", [s, value](Invocation& call) {
        Vector3 other{};
        const HRESULT hr = argumentVector(call, 0, other);
        return SUCCEEDED(hr) ? call.returnNumber(dot(value->v, other)) : hr;
    });
    // For unit vectors (1, 0, 0) and (0.6, 0.8, 0) the raw product is (0, 0, 0.8), which fresh
    // turns into (0, 0, 1).
    object->method(dispid::CrossProduct, "CrossProduct", [s, value, fresh](Invocation& call) {
        Vector3 other{};
        const HRESULT hr = argumentVector(call, 0, other);
        return SUCCEEDED(hr) ? call.returnObject(fresh(cross(value->v, other))) : hr;
    });
    object->method(dispid::IsParallelTo, "IsParallelTo", [s, value](Invocation& call) {
        Vector3 other{};
        HRESULT hr = argumentVector(call, 0, other);
        // The default stands when the second argument is omitted.
        double tolerance = 1e-8;
        if (SUCCEEDED(hr) && call.present(1))
            hr = call.number(1, tolerance);
        if (FAILED(hr))
            return hr;
        const double a = length(value->v), b = length(other);
        // A zero vector is parallel to nothing; answering here also avoids dividing by zero below.
        if (a == 0 || b == 0)
            return call.returnBoolean(false);
        // The quotient is the sine of the angle between the two, so the tolerance does not depend
        // on their lengths, and opposite directions count as parallel. (1, 0, 0) against (1, 1, 0)
        // gives 1 / 1.414, about 0.707, which is not parallel by default.
        return call.returnBoolean(length(cross(value->v, other)) / (a * b) <= tolerance);
    });
    object->method(dispid::VectorCopy, "Copy",
                   [s, value, fresh](Invocation& call) { return call.returnObject(fresh(value->v)); });
    object->property(dispid::VectorLength, "Length",
                     [s, value](Invocation& call) { return call.returnNumber(length(value->v)); });
    // A unit vector is complete here. ScaleBy, Normalize and AsUnitVector below exist on plain
    // vectors only.
    if (unit) {
        object->method(dispid::AsVector, "AsVector",
                       [s, value](Invocation& call) { return call.returnObject(vector(s, value->v)); });
        return object;
    }
    object->method(dispid::ScaleBy, "ScaleBy", [s, value](Invocation& call) {
        double factor = 0;
        const HRESULT hr = call.number(0, factor);
        if (SUCCEEDED(hr))
            for (double& c : value->v)
                c *= factor;
        return hr;
    });
    // A zero vector has no direction: Inventor refuses to normalise it.
    object->method(dispid::Normalize, "Normalize", [s, value](Invocation&) {
        // The length is taken once, before the loop changes the components it depends on.
        const double l = length(value->v);
        if (l == 0)
            return E_FAIL;
        for (double& c : value->v)
            c /= l;
        return S_OK;
    });
    object->method(dispid::AsUnitVector, "AsUnitVector", [s, value](Invocation& call) {
        // Unlike Normalize this leaves the vector itself alone and returns a new object, with the
        // same refusal for zero.
        return length(value->v) == 0 ? E_FAIL : call.returnObject(unitVector(s, value->v));
    });
    return object;
}

}  // namespace

IDispatch* vector(const Session& s, const Vector3& value) {
    return anyVector(s, value, false);
}

IDispatch* unitVector(const Session& s, const Vector3& value) {
    return anyVector(s, value, true);
}

IDispatch* line(const Session& s, const Vector3& root, const Vector3& direction) {
    DispatchObject* object = make(s, "Line", "Line");
    // The direction is kept at its given length; only the Direction property hands it out
    // normalised.
    auto value = std::make_shared<LineValue>(LineValue{root, direction});
    object->hold(value);
    // Each read makes a new point, so a script that moves the returned point does not move the
    // line.
    object->property(dispid::LineRootPoint, "RootPoint",
                     [s, value](Invocation& call) { return call.returnObject(point(s, value->root)); });
    object->property(dispid::LineDirection, "Direction", [s, value](Invocation& call) {
        return call.returnObject(unitVector(s, value->direction));
    });
    return object;
}

IDispatch* plane(const Session& s, const Vector3& root, const Vector3& normal) {
    DispatchObject* object = make(s, "Plane", "Plane");
    Vector3 unit = normal;
    const double l = length(normal);
    // The normal is stored with length 1, because the distance below is a plain dot product with
    // no division.
    if (l > 0)
        for (double& c : unit)
            c /= l;
    auto value = std::make_shared<PlaneValue>(PlaneValue{root, unit});
    object->hold(value);
    object->property(dispid::PlaneRootPoint, "RootPoint",
                     [s, value](Invocation& call) { return call.returnObject(point(s, value->root)); });
    object->property(dispid::PlaneNormal, "Normal", [s, value](Invocation& call) {
        return call.returnObject(unitVector(s, value->normal));
    });
    object->method(dispid::PlaneDistanceTo, "DistanceTo", [s, value](Invocation& call) {
        std::shared_ptr<PointValue> p;
        const HRESULT hr = argumentState(call, 0, p);
        // Projects the way from root to point onto the normal. With root (0, 0, 0) and normal (0,
        // 0, 1), the point (1, 1, -3) gives -3, returned as 3: the side of the plane is lost.
        return SUCCEEDED(hr) ? call.returnNumber(std::fabs(dot(minus(p->p, value->root), value->normal)))
                             : hr;
    });
    // The points where a line meets the plane, as a collection: none when the line is parallel.
    object->method(dispid::PlaneIntersectWithCurve, "IntersectWithCurve", [s, value](Invocation& call) {
        // Only a line is accepted as the curve; other objects end in E_INVALIDARG.
        std::shared_ptr<LineValue> curve;
        HRESULT hr = argumentState(call, 0, curve);
        double tolerance = 1e-8;
        if (SUCCEEDED(hr) && call.present(1))
            hr = call.number(1, tolerance);
        if (FAILED(hr))
            return hr;
        // Shared, because the collection's handlers read the points after this call has returned.
        auto points = std::make_shared<std::vector<Vector3>>();
        const double along = dot(curve->direction, value->normal);
        const double l = length(curve->direction);
        // The normal has length 1, so the quotient is the sine of the angle between line and
        // plane. Near zero they are parallel, which includes a line lying in the plane. The length
        // test comes first, so a zero direction is never divided by.
        if (l > 0 && std::fabs(along) / l > tolerance) {
            // Solves for the step t along the line. With plane root (0, 0, 5), normal (0, 0, 1),
            // line root (1, 0, 1) and direction (0, 0, 2), along is 2, t is 4 / 2 = 2, and the
            // point is (1, 0, 5).
            const double t = dot(minus(value->root, curve->root), value->normal) / along;
            points->push_back({curve->root[0] + t * curve->direction[0],
                               curve->root[1] + t * curve->direction[1],
                               curve->root[2] + t * curve->direction[2]});
        }
        // The collection counts from 1, hence the i - 1 into the vector.
        return call.returnObject(collection(
            s, "ObjectsEnumerator", "Intersections", [points] { return points->size(); },
            [s, points](std::size_t i) { return point(s, (*points)[i - 1]); }));
    });
    return object;
}

IDispatch* transientGeometry(const Session& s) {
    DispatchObject* object = make(s, "TransientGeometry", "TransientGeometry");
    // Reads up to three coordinates. Omitted ones become 0, so a single argument 2 gives (2, 0,
    // 0), while one of the wrong type fails the call.
    const auto xyz = [](const Invocation& call, Vector3& out) {
        for (unsigned i = 0; i < 3; ++i) {
            out[i] = 0;
            if (call.present(i)) {
                const HRESULT hr = call.number(i, out[i]);
                if (FAILED(hr))
                    return hr;
            }
        }
        return S_OK;
    };
    object->method(dispid::CreateMatrix, "CreateMatrix",
                   [s](Invocation& call) { return call.returnObject(matrix(s, identity())); });
    object->method(dispid::CreatePoint, "CreatePoint", [s, xyz](Invocation& call) {
        Vector3 p{};
        const HRESULT hr = xyz(call, p);
        return SUCCEEDED(hr) ? call.returnObject(point(s, p)) : hr;
    });
    object->method(dispid::CreateVector, "CreateVector", [s, xyz](Invocation& call) {
        Vector3 v{};
        const HRESULT hr = xyz(call, v);
        return SUCCEEDED(hr) ? call.returnObject(vector(s, v)) : hr;
    });
    object->method(dispid::CreateUnitVector, "CreateUnitVector", [s, xyz](Invocation& call) {
        Vector3 v{};
        const HRESULT hr = xyz(call, v);
        if (FAILED(hr))
            return hr;
        // A zero vector cannot be normalised. This also refuses a call without arguments, since
        // its coordinates all default to 0.
        return length(v) == 0 ? E_INVALIDARG : call.returnObject(unitVector(s, v));
    });
    object->method(dispid::CreateLine, "CreateLine", [s](Invocation& call) {
        std::shared_ptr<PointValue> root;
        Vector3 direction{};
        HRESULT hr = argumentState(call, 0, root);
        if (SUCCEEDED(hr))
            hr = argumentVector(call, 1, direction);
        // The root is copied into the line, so moving the point afterwards has no effect on it.
        return SUCCEEDED(hr) ? call.returnObject(line(s, root->p, direction)) : hr;
    });
    object->method(dispid::CreatePlane, "CreatePlane", [s](Invocation& call) {
        std::shared_ptr<PointValue> root;
        Vector3 normal{};
        HRESULT hr = argumentState(call, 0, root);
        if (SUCCEEDED(hr))
            hr = argumentVector(call, 1, normal);
        // A plane needs a direction for its normal. The length is looked at only once the normal
        // has been read.
        if (SUCCEEDED(hr) && length(normal) == 0)
            hr = E_INVALIDARG;
        return SUCCEEDED(hr) ? call.returnObject(plane(s, root->p, normal)) : hr;
    });
    return object;
}

// Builds a collection from callbacks instead of stored items. count and item are called on each
// access, so they must stay valid as long as the object and may report changing content. item
// receives an index from 1. Both callbacks hand over a reference that returnObject passes on, and
// null means not found.
DispatchObject* collection(const Session& s, const std::string& className, const std::string& key,
                           std::function<std::size_t()> count, ItemMaker item, NameLookup byName) {
    DispatchObject* object = make(s, className, key);
    object->property(dispid::Count, "Count",
                     [s, count](Invocation& call) { return call.returnInteger(static_cast<LONG>(count())); });
    object->property(dispid::Item, "Item", [s, count, item, byName](Invocation& call) {
        const VARIANT* index = call.argument(0);
        if (index == nullptr)
            return DISP_E_BADPARAMCOUNT;
        // A text index is a lookup by name, offered only when the maker supplied byName.
        if (index->vt == VT_BSTR) {
            if (!byName)
                return DISP_E_TYPEMISMATCH;
            std::wstring name;
            // The type was checked above, so this conversion cannot fail.
            call.text(0, name);
            IDispatch* found = byName(name);
            return found != nullptr ? call.returnObject(found) : E_INVALIDARG;
        }
        LONG n = 0;
        const HRESULT hr = call.integer(0, n);
        if (FAILED(hr))
            return hr;
        // The lower bound is tested before the cast, because a negative n would turn into a huge
        // size_t. With 3 items, 1 to 3 are valid.
        if (n < 1 || static_cast<std::size_t>(n) > count())
            return E_INVALIDARG;
        IDispatch* found = item(static_cast<std::size_t>(n));
        return found != nullptr ? call.returnObject(found) : E_INVALIDARG;
    });
    return object;
}

}  // namespace inventor::objects
