/*
 * Implements transform, point and vector objects and the utility that builds them from raw arrays.
 * The interface methods check the out pointer, clear the output, ask proceed and only then look at
 * input pointers. Results are new objects handed over with detach, so the caller owns the
 * reference and the operands stay unchanged. The arithmetic lives in Transform, which the point,
 * vector and product methods reach through transformOf.
 */
#include "solidworks/MathObjects.h"

#include <algorithm>

#include "Internal.h"

namespace sw {

using detail::proceed;

MathTransform::MathTransform(const std::string& key, const Transform& transform)
    : key(key), transform(transform) {}
MathTransform::~MathTransform() = default;

HRESULT MathTransform::GetArrayData(std::vector<double>* values) {
    if (values == nullptr)
        return E_POINTER;
    // Cleared before proceed, so a failed or empty answer leaves no stale values with the caller.
    values->clear();
    HRESULT hr;
    if (!proceed(
            "IMathTransform::GetArrayData", [this] { return key; }, hr))
        return hr;
    // arrayLength caps how many values are given: 13 yields the first 13, and 20 still yields 16.
    values->assign(transform.values.begin(),
                   transform.values.begin() + std::min<std::size_t>(arrayLength, 16));
    return S_OK;
}

// The inverse takes this transform's key, so later calls on it are logged under the same key.
HRESULT MathTransform::IInverse(IMathTransform** inverse) {
    if (inverse == nullptr)
        return E_POINTER;
    *inverse = nullptr;
    HRESULT hr;
    if (!proceed(
            "IMathTransform::IInverse", [this] { return key; }, hr))
        return hr;
    *inverse = make<MathTransform>(key, transform.inverse()).detach();
    return S_OK;
}

// This transform acts first and `other` second. The order matters, as swapping the two generally
// gives a different product.
HRESULT MathTransform::IMultiply(IMathTransform* other, IMathTransform** product) {
    if (product == nullptr)
        return E_POINTER;
    *product = nullptr;
    HRESULT hr;
    if (!proceed(
            "IMathTransform::IMultiply", [this] { return key; }, hr))
        return hr;
    // Tested after proceed, so a call with a null operand still reaches the log.
    if (other == nullptr)
        return E_INVALIDARG;
    *product = make<MathTransform>(key, transform.followedBy(transformOf(other))).detach();
    return S_OK;
}

// Gives a copy of the values. Null, or an object of another class, yields a default Transform and
// no error, which is why callers refuse null themselves.
Transform transformOf(IMathTransform* transform) {
    // Every transform the translator can hold came from this stand-in.
    auto* own = dynamic_cast<MathTransform*>(transform);
    return own != nullptr ? own->transform : Transform();
}

MathPoint::MathPoint(const std::array<double, 3>& xyz) : xyz(xyz) {}
MathPoint::~MathPoint() = default;

HRESULT MathPoint::GetArrayData(std::vector<double>* values) {
    if (values == nullptr)
        return E_POINTER;
    values->clear();
    HRESULT hr;
    if (!proceed("IMathPoint::GetArrayData", "point", hr))
        return hr;
    values->assign(xyz.begin(), xyz.end());
    return S_OK;
}

// A point is both turned and shifted: (1, 0, 0) through a pure shift of (5, 0, 0) becomes (6, 0,
// 0).
HRESULT MathPoint::IMultiplyTransform(IMathTransform* transform, IMathPoint** result) {
    if (result == nullptr)
        return E_POINTER;
    *result = nullptr;
    HRESULT hr;
    if (!proceed("IMathPoint::IMultiplyTransform", "point", hr))
        return hr;
    if (transform == nullptr)
        return E_INVALIDARG;
    *result = make<MathPoint>(transformOf(transform).applyToPoint(xyz)).detach();
    return S_OK;
}

MathVector::MathVector(const std::array<double, 3>& xyz) : xyz(xyz) {}
MathVector::~MathVector() = default;

HRESULT MathVector::GetArrayData(std::vector<double>* values) {
    if (values == nullptr)
        return E_POINTER;
    values->clear();
    HRESULT hr;
    if (!proceed("IMathVector::GetArrayData", "vector", hr))
        return hr;
    values->assign(xyz.begin(), xyz.end());
    return S_OK;
}

// Only the rotation acts on a vector, so a pure shift leaves it as it was.
HRESULT MathVector::IMultiplyTransform(IMathTransform* transform, IMathVector** result) {
    if (result == nullptr)
        return E_POINTER;
    *result = nullptr;
    HRESULT hr;
    if (!proceed("IMathVector::IMultiplyTransform", "vector", hr))
        return hr;
    if (transform == nullptr)
        return E_INVALIDARG;
    *result = make<MathVector>(transformOf(transform).applyToVector(xyz)).detach();
    return S_OK;
}

MathUtility::MathUtility() = default;
MathUtility::~MathUtility() = default;

// Reads three doubles from xyz, so the array must hold at least that many.
HRESULT MathUtility::ICreatePoint(const double* xyz, IMathPoint** point) {
    if (point == nullptr)
        return E_POINTER;
    *point = nullptr;
    HRESULT hr;
    if (!proceed("IMathUtility::ICreatePoint", "", hr))
        return hr;
    if (xyz == nullptr)
        return E_INVALIDARG;
    *point = make<MathPoint>(std::array<double, 3>{xyz[0], xyz[1], xyz[2]}).detach();
    return S_OK;
}

HRESULT MathUtility::ICreateVector(const double* xyz, IMathVector** vector) {
    if (vector == nullptr)
        return E_POINTER;
    *vector = nullptr;
    HRESULT hr;
    if (!proceed("IMathUtility::ICreateVector", "", hr))
        return hr;
    if (xyz == nullptr)
        return E_INVALIDARG;
    *vector = make<MathVector>(std::array<double, 3>{xyz[0], xyz[1], xyz[2]}).detach();
    return S_OK;
}

HRESULT MathUtility::ICreateTransform(const double* values, IMathTransform** transform) {
    if (transform == nullptr)
        return E_POINTER;
    *transform = nullptr;
    HRESULT hr;
    if (!proceed("IMathUtility::ICreateTransform", "", hr))
        return hr;
    if (values == nullptr)
        return E_INVALIDARG;
    Transform t;
    // The caller's array must hold all 16 values, even if only the rotation and origin matter to
    // it.
    std::copy(values, values + 16, t.values.begin());
    *transform = make<MathTransform>("", t).detach();
    return S_OK;
}

}  // namespace sw
