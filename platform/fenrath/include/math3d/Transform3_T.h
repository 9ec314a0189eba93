#pragma once

#include "math3d/Matrix3x3_T.h"
#include "math3d/Quaternion_T.h"
#include "math3d/Vector3_T.h"

namespace math3d {

// A rigid transform: rotation (unit quaternion) followed by translation. A point x maps to R x + t.
template <typename T>
class Transform3_T {
  public:
    Transform3_T() = default;
    Transform3_T(const Quaternion_T<T>& rotation, const Vector3_T<T>& translation)
        : m_rotation(rotation.eigen().normalized()), m_translation(translation) {}
    explicit Transform3_T(const Vector3_T<T>& translation) : m_translation(translation) {}

    const Quaternion_T<T>& getRotation() const { return m_rotation; }
    const Vector3_T<T>& getTranslation() const { return m_translation; }

    // This transform applied after the other: a frame given in this transform's coordinates,
    // expressed in the parent's.
    Transform3_T compose(const Transform3_T& other) const {
        return Transform3_T(Quaternion_T<T>(q() * other.q()), xformPoint(other.m_translation));
    }

    // This transform's inverse applied after the other: the other frame expressed in this
    // transform's coordinates.
    Transform3_T inverseCompose(const Transform3_T& other) const {
        return Transform3_T(Quaternion_T<T>(q().conjugate() * other.q()),
                            inverseXformPoint(other.m_translation));
    }

    Vector3_T<T> xformPoint(const Vector3_T<T>& p) const {
        return Vector3_T<T>(typename Vector3_T<T>::Eigen3(q() * p.eigen() + m_translation.eigen()));
    }
    Vector3_T<T> xformDir(const Vector3_T<T>& d) const {
        return Vector3_T<T>(typename Vector3_T<T>::Eigen3(q() * d.eigen()));
    }
    Vector3_T<T> inverseXformPoint(const Vector3_T<T>& p) const {
        return Vector3_T<T>(
            typename Vector3_T<T>::Eigen3(q().conjugate() * (p.eigen() - m_translation.eigen())));
    }

  private:
    const typename Quaternion_T<T>::EigenQ& q() const { return m_rotation.eigen(); }

    Quaternion_T<T> m_rotation;
    Vector3_T<T> m_translation;
};

}  // namespace math3d
