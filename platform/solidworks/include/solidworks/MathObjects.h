#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/Visibility.h"
#include "solidworks/ComObject.h"
#include "solidworks/IMathPoint.h"
#include "solidworks/IMathTransform.h"
#include "solidworks/IMathUtility.h"
#include "solidworks/IMathVector.h"
#include "solidworks/Transform.h"

namespace sw {

// A transform handed out by a component, a coordinate system or the math utility. Object key: where
// it came from ("ROBOT_ARM:BASE-1"); products and inverses keep it.
class VYR_VISIBLE MathTransform : public ComObject<IMathTransform> {
  public:
    MathTransform(const std::string& key, const Transform& transform);
    ~MathTransform() override;

    HRESULT GetArrayData(std::vector<double>* values) override;
    HRESULT IInverse(IMathTransform** inverse) override;
    HRESULT IMultiply(IMathTransform* other, IMathTransform** product) override;

    std::string key;
    Transform transform;
    // How many numbers GetArrayData gives (16; fewer to mimic a short array).
    std::size_t arrayLength{16};
};

// A point; object key "point".
class VYR_VISIBLE MathPoint : public ComObject<IMathPoint> {
  public:
    explicit MathPoint(const std::array<double, 3>& xyz);
    ~MathPoint() override;

    HRESULT GetArrayData(std::vector<double>* values) override;
    HRESULT IMultiplyTransform(IMathTransform* transform, IMathPoint** result) override;

    std::array<double, 3> xyz;
};

// A direction; object key "vector".
class VYR_VISIBLE MathVector : public ComObject<IMathVector> {
  public:
    explicit MathVector(const std::array<double, 3>& xyz);
    ~MathVector() override;

    HRESULT GetArrayData(std::vector<double>* values) override;
    HRESULT IMultiplyTransform(IMathTransform* transform, IMathVector** result) override;

    std::array<double, 3> xyz;
};

// The math utility of the application; object key "".
class VYR_VISIBLE MathUtility : public ComObject<IMathUtility> {
  public:
    MathUtility();
    ~MathUtility() override;

    HRESULT ICreatePoint(const double* xyz, IMathPoint** point) override;
    HRESULT ICreateVector(const double* xyz, IMathVector** vector) override;
    HRESULT ICreateTransform(const double* values, IMathTransform** transform) override;
};

// The transform behind an interface handed out by this stand-in; identity for anything else.
Transform transformOf(IMathTransform* transform);

}  // namespace sw
