#pragma once

#include <Eigen/Core>
#include <Eigen/Geometry>
#include <Eigen/SVD>

#include "math3d/Quaternion_T.h"
#include "math3d/Vector3_T.h"

namespace math3d {

// A 3x3 matrix. Elements are numbered row by row: element(0..2) is the first row.
template <typename T>
class Matrix3x3_T {
  public:
    using EigenM = Eigen::Matrix<T, 3, 3>;

    Matrix3x3_T() : m_m(EigenM::Identity()) {}
    // With asColumns the three vectors are the columns (the x, y and z axes of a rotation);
    // otherwise they are the rows.
    Matrix3x3_T(const Vector3_T<T>& a, const Vector3_T<T>& b, const Vector3_T<T>& c, bool asColumns) {
        m_m.col(0) = a.eigen();
        m_m.col(1) = b.eigen();
        m_m.col(2) = c.eigen();
        if (!asColumns) {
            m_m.transposeInPlace();
        }
    }
    explicit Matrix3x3_T(const Quaternion_T<T>& q) : m_m(q.eigen().normalized().toRotationMatrix()) {}
    explicit Matrix3x3_T(const EigenM& m) : m_m(m) {}

    T operator()(int row, int col) const { return m_m(row, col); }
    T element(int index) const { return m_m(index / 3, index % 3); }

    const EigenM& eigen() const { return m_m; }

  private:
    EigenM m_m;
};

// Matrix to quaternion by a normalising method: a matrix that is not a rotation (axes not unit
// length or not orthogonal) is first replaced by its nearest rotation (polar decomposition through
// the SVD, kept right-handed), and the quaternion is normalised.
template <typename T>
Quaternion_T<T>::Quaternion_T(const Matrix3x3_T<T>& matrix) {
    using EigenM = typename Matrix3x3_T<T>::EigenM;
    EigenM r = matrix.eigen();
    const T orthoError = (r.transpose() * r - EigenM::Identity()).cwiseAbs().maxCoeff();
    if (!(orthoError <= T(1e-12)) || r.determinant() < 0) {
        Eigen::JacobiSVD<EigenM> svd(r, Eigen::ComputeFullU | Eigen::ComputeFullV);
        EigenM u = svd.matrixU();
        const EigenM v = svd.matrixV();
        if ((u * v.transpose()).determinant() < 0) {
            u.col(2) = -u.col(2);
        }
        r = u * v.transpose();
    }
    m_q = typename Quaternion_T<T>::EigenQ(r).normalized();
}

}  // namespace math3d
