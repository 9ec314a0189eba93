#pragma once

#include <Eigen/Core>
#include <Eigen/Geometry>
#include <cmath>

namespace math3d {

// A 3-D vector or point. Angle tests use atan2 of the cross and dot products, which stays accurate
// for nearly parallel and nearly orthogonal directions.
template <typename T>
class Vector3_T {
  public:
    using Eigen3 = Eigen::Matrix<T, 3, 1>;

    Vector3_T() : m_v(Eigen3::Zero()) {}
    Vector3_T(T x, T y, T z) : m_v(x, y, z) {}
    explicit Vector3_T(const Eigen3& v) : m_v(v) {}

    T x() const { return m_v.x(); }
    T y() const { return m_v.y(); }
    T z() const { return m_v.z(); }

    Vector3_T operator+(const Vector3_T& o) const { return Vector3_T(Eigen3(m_v + o.m_v)); }
    Vector3_T operator-(const Vector3_T& o) const { return Vector3_T(Eigen3(m_v - o.m_v)); }
    Vector3_T operator/(T s) const { return Vector3_T(Eigen3(m_v / s)); }

    T dot(const Vector3_T& o) const { return m_v.dot(o.m_v); }
    // this x other
    Vector3_T cross(const Vector3_T& o) const { return Vector3_T(Eigen3(m_v.cross(o.m_v))); }
    T norm() const { return m_v.norm(); }
    T norm2() const { return m_v.squaredNorm(); }

    // True when the two directions differ by at most tol radians; with eitherSense, opposite
    // directions count as parallel. A zero vector is parallel to every vector.
    bool isParallel(const Vector3_T& o, T tol, bool eitherSense) const {
        if (isZero() || o.isZero()) {
            return true;
        }
        const T d = dot(o);
        const T angle = std::atan2(cross(o).norm(), eitherSense ? std::abs(d) : d);
        return angle <= tol;
    }

    // True when the angle between the two is within tol of a right angle. A zero vector is
    // orthogonal to every vector.
    bool isOrthogonal(const Vector3_T& o, T tol) const {
        if (isZero() || o.isZero()) {
            return true;
        }
        // Deviation from a right angle: atan2(|a.b|, |a x b|).
        return std::atan2(std::abs(dot(o)), cross(o).norm()) <= tol;
    }

    // Right-handed orthonormal basis with z along this vector. x is the unit axis along the smallest
    // component of z (first such axis on ties) made orthogonal to z, so the result depends on the
    // vector alone and K gives I, J, K. A zero vector gives I, J, K too.
    void compOrthogonalBasis(Vector3_T& x, Vector3_T& y, Vector3_T& z) const {
        if (isZero()) {
            x = I();
            y = J();
            z = K();
            return;
        }
        const Eigen3 zz = m_v.normalized();
        const Eigen3 a = zz.cwiseAbs();
        Eigen3 helper = Eigen3::UnitX();
        if (a.y() < a.x() && a.y() <= a.z()) {
            helper = Eigen3::UnitY();
        } else if (a.z() < a.x() && a.z() < a.y()) {
            helper = Eigen3::UnitZ();
        }
        const Eigen3 xx = (helper - helper.dot(zz) * zz).normalized();
        x = Vector3_T(xx);
        y = Vector3_T(Eigen3(zz.cross(xx)));
        z = Vector3_T(zz);
    }

    static Vector3_T I() { return Vector3_T(1, 0, 0); }
    static Vector3_T J() { return Vector3_T(0, 1, 0); }
    static Vector3_T K() { return Vector3_T(0, 0, 1); }

    const Eigen3& eigen() const { return m_v; }

  private:
    bool isZero() const { return m_v.x() == 0 && m_v.y() == 0 && m_v.z() == 0; }

    Eigen3 m_v;
};

}  // namespace math3d
