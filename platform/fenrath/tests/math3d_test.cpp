/*
 * Exercises the math3d vector, matrix, quaternion and transform templates, all instantiated with
 * Numeric. The vector tests pin down angular tolerances and the choice of a basis; the rotation
 * tests build quaternions from matrices whose columns are the rotated axes, and the transform test
 * relies on that same route. Results subject to rounding are compared within 1e-12, exact ones
 * with EXPECT_EQ.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "dw_math/comp_trace/Numeric.h"
#include "math3d/Matrix3x3_T.h"
#include "math3d/Quaternion_T.h"
#include "math3d/Transform3_T.h"
#include "math3d/Vector3_T.h"

using Numeric = dw_math::comp_trace::Numeric;
using Vector3 = math3d::Vector3_T<Numeric>;
using Matrix3x3 = math3d::Matrix3x3_T<Numeric>;
using Quaternion = math3d::Quaternion_T<Numeric>;
using Transform3 = math3d::Transform3_T<Numeric>;

namespace {

// The tolerance is absolute and applies to each component separately; passing 0 demands equal
// values.
void expectNear(const Vector3& a, const Vector3& b, double tol = 1e-12) {
    EXPECT_NEAR(a.x(), b.x(), tol);
    EXPECT_NEAR(a.y(), b.y(), tol);
    EXPECT_NEAR(a.z(), b.z(), tol);
}

// A unit vector in the XY plane whose angle to +X is known, so tolerances can be probed from
// either side.
Vector3 rotatedAboutZ(double angle) {
    return Vector3(std::cos(angle), std::sin(angle), 0);
}

}  // namespace

TEST(Vector3, ParallelAndOrthogonalTestsHonourToleranceAndSense) {
    const double tol = 1e-5;
    struct Case {
        const char* what;
        Vector3 other;
        bool parallelEither;
        bool parallelSame;
        bool orthogonal;
    };
    // Tolerances are angles in radians: 0.9e-5 passes against 1e-5 and 1.1e-5 fails. The opposite
    // vector is parallel only when either sense is allowed. The zero vector has no direction and
    // counts as both parallel and orthogonal.
    const Case cases[] = {
        {"same", Vector3(2, 0, 0), true, true, false},
        {"opposite", Vector3(-3, 0, 0), true, false, false},
        {"just inside", rotatedAboutZ(0.9 * tol), true, true, false},
        {"just outside", rotatedAboutZ(1.1 * tol), false, false, false},
        {"right angle", Vector3(0, 5, 0), false, false, true},
        {"right angle just inside", rotatedAboutZ(M_PI / 2 - 0.9 * tol), false, false, true},
        {"right angle just outside", rotatedAboutZ(M_PI / 2 - 1.1 * tol), false, false, false},
        {"zero vector", Vector3(), true, true, true},
    };
    const Vector3 x(1, 0, 0);
    for (const Case& c : cases) {
        EXPECT_EQ(x.isParallel(c.other, tol, true), c.parallelEither) << c.what;
        EXPECT_EQ(x.isParallel(c.other, tol, false), c.parallelSame) << c.what;
        EXPECT_EQ(x.isOrthogonal(c.other, tol), c.orthogonal) << c.what;
        EXPECT_EQ(c.other.isParallel(x, tol, true), c.parallelEither) << c.what << " (swapped)";
    }
}

TEST(Vector3, ParallelAndOrthogonalBoundsAreInclusive) {
    const Vector3 x(1, 0, 0);
    const Vector3 y = rotatedAboutZ(1e-3);
    // Both bounds below are probed with the angle itself and then with the next smaller double, so
    // the implementation must arrive at the very same double; another formula for the angle could
    // fail here by one rounding step.
    const double angle = std::atan2(x.cross(y).norm(), x.dot(y));
    EXPECT_TRUE(x.isParallel(y, angle, true));
    EXPECT_FALSE(x.isParallel(y, std::nextafter(angle, 0.0), true));

    const Vector3 nearlyRight = rotatedAboutZ(M_PI / 2 - 1e-3);
    // How far the pair is from a right angle, about 1e-3: the dot product takes the sine's place
    // and the cross product the cosine's.
    const double deviation = std::atan2(std::abs(x.dot(nearlyRight)), x.cross(nearlyRight).norm());
    EXPECT_TRUE(x.isOrthogonal(nearlyRight, deviation));
    EXPECT_FALSE(x.isOrthogonal(nearlyRight, std::nextafter(deviation, 0.0)));
}

TEST(Vector3, OrthogonalBasisIsRightHandedAndDeterministic) {
    const Vector3 axes[] = {Vector3(0, 0, 1), Vector3(0, 0, -2),   Vector3(1, 0, 0),   Vector3(0, 3, 0),
                            Vector3(1, 1, 1), Vector3(-1, 2, 0.5), Vector3(1e-9, 0, 1)};
    for (const Vector3& axis : axes) {
        Vector3 x, y, z;
        axis.compOrthogonalBasis(x, y, z);
        // The axis need not have unit length: (0, 0, -2) must give z = (0, 0, -1).
        expectNear(z, axis / axis.norm());
        EXPECT_NEAR(x.norm(), 1, 1e-12);
        EXPECT_NEAR(y.norm(), 1, 1e-12);
        EXPECT_NEAR(x.dot(z), 0, 1e-12);
        EXPECT_NEAR(y.dot(z), 0, 1e-12);
        expectNear(x.cross(y), z);
        Vector3 x2, y2, z2;
        axis.compOrthogonalBasis(x2, y2, z2);
        // Zero tolerance: a repeated call must give the identical x, not merely another valid
        // perpendicular.
        expectNear(x2, x, 0);
    }
    Vector3 x, y, z;
    Vector3(0, 0, 1).compOrthogonalBasis(x, y, z);
    expectNear(x, Vector3::I());
    expectNear(y, Vector3::J());
    // A zero axis cannot be normalised; the expected result is the global frame.
    Vector3().compOrthogonalBasis(x, y, z);
    expectNear(x, Vector3::I());
    expectNear(y, Vector3::J());
    expectNear(z, Vector3::K());
}

TEST(Matrix3x3, ElementsAreNumberedRowByRowAndColumnsAreAxes) {
    const Matrix3x3 m(Vector3(1, 2, 3), Vector3(4, 5, 6), Vector3(7, 8, 9), true);
    // Columns are the given vectors, so the first row holds their x components.
    EXPECT_EQ(m.element(0), 1);
    EXPECT_EQ(m.element(1), 4);
    EXPECT_EQ(m.element(2), 7);
    EXPECT_EQ(m.element(3), 2);
    // Indices are row, then column, from zero: row 2 of column 1 is the z of (4, 5, 6).
    EXPECT_EQ(m(2, 1), 6);
    const Matrix3x3 rows(Vector3(1, 2, 3), Vector3(4, 5, 6), Vector3(7, 8, 9), false);
    EXPECT_EQ(rows.element(1), 2);
}

TEST(Quaternion, RoundTripsThroughMatrixAndNormalisesNonRotations) {
    // The frame of a quarter turn about Z: X goes to Y, and Y to -X.
    const Vector3 x(0, 1, 0), y(-1, 0, 0), z(0, 0, 1);
    const Quaternion q(Matrix3x3(x, y, z, true));
    const Matrix3x3 back(q);
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(back.element(i), Matrix3x3(x, y, z, true).element(i), 1e-12) << i;
    }
    // Axes scaled by 2 and 3: the nearest rotation is the same one.
    const Quaternion scaled(Matrix3x3(Vector3(0, 2, 0), Vector3(-3, 0, 0), Vector3(0, 0, 6), true));
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1.
    EXPECT_NEAR(std::abs(scaled.w() * q.w() + scaled.x() * q.x() + scaled.y() * q.y() + scaled.z() * q.z()),
                1, 1e-12);
    // These columns are not perpendicular, so no particular rotation is expected, just a
    // quaternion of unit length.
    const Quaternion any(Matrix3x3(Vector3(1, 0.2, 0), Vector3(0.3, 1, 0), Vector3(0, 0, 0.5), true));
    EXPECT_NEAR(any.w() * any.w() + any.x() * any.x() + any.y() * any.y() + any.z() * any.z(), 1, 1e-12);
}

TEST(Transform3, ComposeAndInverseComposeAreConsistent) {
    const Quaternion qa(Matrix3x3(Vector3(0, 1, 0), Vector3(-1, 0, 0), Vector3(0, 0, 1), true));
    const Quaternion qb(Matrix3x3(Vector3(1, 0, 0), Vector3(0, 0, 1), Vector3(0, -1, 0), true));
    const Transform3 a(qa, Vector3(1, 2, 3));
    const Transform3 b(qb, Vector3(-4, 0, 2));
    const Vector3 p(0.5, -1, 2);

    // The rotation comes first: the quarter turn takes (0.5, -1, 2) to (1, 0.5, 2), then the
    // translation gives (2, 2.5, 5).
    expectNear(a.xformPoint(p), Vector3(1 + 1, 2 + 0.5, 3 + 2));
    expectNear(a.xformDir(p), Vector3(1, 0.5, 2));
    expectNear(a.inverseXformPoint(a.xformPoint(p)), p);
    // In a.compose(b), b acts on the point first. inverseCompose(b) applies b and then undoes a,
    // so composing a with it gives b again.
    expectNear(a.compose(b).xformPoint(p), a.xformPoint(b.xformPoint(p)));
    expectNear(a.inverseCompose(b).xformPoint(p), a.inverseXformPoint(b.xformPoint(p)));
    expectNear(a.compose(a.inverseCompose(b)).xformPoint(p), b.xformPoint(p));

    const Transform3 identity;
    expectNear(identity.xformPoint(p), p);
    const Transform3 shift(Vector3(1, 1, 1));
    expectNear(shift.xformDir(p), p);
    expectNear(shift.xformPoint(p), p + Vector3(1, 1, 1));
}
