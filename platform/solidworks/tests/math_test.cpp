/*
 * Checks the math objects through their COM interfaces: points, vectors and transforms are
 * created, multiplied and read back as flat arrays of numbers. A transform reads back as sixteen:
 * nine for the axes, three for the translation, then 1, 0, 0, 0 in the identity. Products run from
 * left to right, the object called being applied before its argument.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "solidworks/Application.h"
#include "solidworks/Calls.h"
#include "solidworks/MathObjects.h"

namespace {

class MathTest : public ::testing::Test {
  protected:
    void SetUp() override { sw::Calls::reset(); }
    void TearDown() override { sw::Calls::reset(); }

    // A quarter turn about z, then 1, 2, 3 along the axes.
    com::ComPtr<IMathTransform> turned() {
        // The arguments are the images of x, y and z, then the translation: x goes to (0, 1, 0), y
        // to (-1, 0, 0), and z stays.
        const sw::Transform t = sw::Transform::fromAxes({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {1, 2, 3});
        // The returned pointer needs a reference of its own, because the one from make is gone at
        // the end of this statement.
        return com::ComPtr<IMathTransform>(sw::make<sw::MathTransform>("T", t).get());
    }

    // Uses EXPECT because ASSERT macros need a function that returns void.
    static std::vector<double> data(IMathPoint* point) {
        std::vector<double> values;
        EXPECT_EQ(point->GetArrayData(&values), S_OK);
        return values;
    }
    static std::vector<double> data(IMathVector* vector) {
        std::vector<double> values;
        EXPECT_EQ(vector->GetArrayData(&values), S_OK);
        return values;
    }

    com::ComPtr<sw::Application> application = sw::make<sw::Application>();
};

void expectNear(const std::vector<double>& actual, const std::vector<double>& expected) {
    // A wrong size ends this helper before the loop can read past the end of actual; the calling
    // test still goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-15) << i;
}

TEST_F(MathTest, PointsMoveWithTheTranslationAndVectorsDoNot) {
    com::ComPtr<IMathUtility> math;
    ASSERT_EQ(application->IGetMathUtility(math.put()), S_OK);
    const double xyz[3] = {1, 0, 0};
    com::ComPtr<IMathPoint> point;
    com::ComPtr<IMathVector> vector;
    ASSERT_EQ(math->ICreatePoint(xyz, point.put()), S_OK);
    ASSERT_EQ(math->ICreateVector(xyz, vector.put()), S_OK);
    com::ComPtr<IMathPoint> movedPoint;
    com::ComPtr<IMathVector> movedVector;
    ASSERT_EQ(point->IMultiplyTransform(turned().get(), movedPoint.put()), S_OK);
    ASSERT_EQ(vector->IMultiplyTransform(turned().get(), movedVector.put()), S_OK);
    // (1, 0, 0) turns to (0, 1, 0), and adding (1, 2, 3) gives (1, 3, 3). The vector below stops
    // at (0, 1, 0).
    expectNear(data(movedPoint.get()), {1, 3, 3});
    expectNear(data(movedVector.get()), {0, 1, 0});
}

TEST_F(MathTest, ATransformFollowedByItsInverseIsTheIdentity) {
    com::ComPtr<IMathTransform> transform = turned();
    com::ComPtr<IMathTransform> inverse;
    ASSERT_EQ(transform->IInverse(inverse.put()), S_OK);
    com::ComPtr<IMathTransform> product;
    ASSERT_EQ(transform->IMultiply(inverse.get(), product.put()), S_OK);
    std::vector<double> values;
    ASSERT_EQ(product->GetArrayData(&values), S_OK);
    // The inverse has the translation (-2, 1, -3): the origin goes to (1, 2, 3), is turned back to
    // (2, -1, 3), and the sum is zero.
    expectNear(values, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
}

TEST_F(MathTest, AProductAppliesTheFirstTransformFirst) {
    const sw::Transform shift = sw::Transform::fromAxes({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {10, 0, 0});
    com::ComPtr<IMathTransform> shifted(sw::make<sw::MathTransform>("S", shift).get());
    com::ComPtr<IMathTransform> product;
    ASSERT_EQ(shifted->IMultiply(turned().get(), product.put()), S_OK);
    // (0,0,0) -> (10,0,0) -> turned: (0,10,0) + (1,2,3).
    com::ComPtr<IMathUtility> math;
    ASSERT_EQ(application->IGetMathUtility(math.put()), S_OK);
    const double origin[3] = {0, 0, 0};
    com::ComPtr<IMathPoint> point;
    ASSERT_EQ(math->ICreatePoint(origin, point.put()), S_OK);
    com::ComPtr<IMathPoint> moved;
    ASSERT_EQ(point->IMultiplyTransform(product.get(), moved.put()), S_OK);
    // The other order would move the origin to (1, 2, 3) and then shift it to (11, 2, 3).
    expectNear(data(moved.get()), {1, 12, 3});
}

TEST_F(MathTest, AShortArrayGivesOnlyItsNumbers) {
    auto transform = sw::make<sw::MathTransform>("T", sw::Transform());
    // Cuts the array after the axes, so the translation is missing; a reader must check the size
    // before it uses index 9.
    transform->arrayLength = 9;
    std::vector<double> values;
    ASSERT_EQ(transform->GetArrayData(&values), S_OK);
    EXPECT_EQ(values.size(), 9u);
}

}  // namespace
