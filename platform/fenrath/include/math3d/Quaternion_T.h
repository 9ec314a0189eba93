#pragma once

#include <Eigen/Geometry>

namespace math3d {

template <typename T>
class Matrix3x3_T;

// A rotation as a unit quaternion (w, x, y, z). Built from a matrix by the constructor defined in
// Matrix3x3_T.h.
template <typename T>
class Quaternion_T {
  public:
    using EigenQ = Eigen::Quaternion<T>;

    Quaternion_T() : m_q(EigenQ::Identity()) {}
    Quaternion_T(T w, T x, T y, T z) : m_q(w, x, y, z) {}
    explicit Quaternion_T(const EigenQ& q) : m_q(q) {}
    explicit Quaternion_T(const Matrix3x3_T<T>& m);

    T w() const { return m_q.w(); }
    T x() const { return m_q.x(); }
    T y() const { return m_q.y(); }
    T z() const { return m_q.z(); }

    const EigenQ& eigen() const { return m_q; }

  private:
    EigenQ m_q;
};

}  // namespace math3d
