// VectorFunction: the rectangle distance, the convex hull, move-towards and the random direction.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "script/util/shared_random.h"
#include "script/util/vector_function.h"

namespace hollin::script {
namespace {

using engine::Vector2;
using engine::Vector3;
using ::testing::ElementsAre;

// The expected values treat size as the reach from the centre `from` to each side, so the part of
// the line inside the rectangle is taken off: size 1 and a target 3 away leave 3 - 1 = 2. A target
// inside or on the border gives 0.
TEST(VectorFunctionRectDis, ZeroSizeTruncatesOtherSizesRoundUp) {
    struct Case {
        Vector2 size, from, to;
        int out;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}, {3, 4}, 5},     {{0, 0}, {0, 0}, {1.9f, 0}, 1},  // truncated
        {{1, 1}, {0, 0}, {0.5f, 1}, 0},                                   // on the border
        {{1, 1}, {0, 0}, {0, 0}, 0},     {{1, 1}, {0, 0}, {3, 0}, 2},
        {{1, 1}, {0, 0}, {2.5f, 0}, 2},                                    // 1.5 rounded up
        {{1, 1}, {0, 0}, {-2.5f, 0}, 2}, {{1, 1}, {10, 10}, {10, 13}, 2},  // through the top edge
        {{2, 1}, {0, 0}, {4, 4}, 5},                                       // 5.657 - 1.414 = 4.24, up to 5
        {{0, 1}, {0, 0}, {0, 3}, 2},  // straight above a zero-width rectangle
        {{1, 0}, {0, 0}, {3, 0}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VectorFunction::GetRectDis(c.size, c.from, c.to), c.out)
            << "size (" << c.size.x << "," << c.size.y << ") to (" << c.to.x << "," << c.to.y << ")";
    // A distance beyond the int32 range must come back as the largest int32, since a plain cast of
    // such a float is undefined in C++.
    EXPECT_EQ(VectorFunction::GetRectDis({0, 0}, {0, 0}, {3e30f, 0}),
              std::numeric_limits<std::int32_t>::max());
}

// Takes the points by value because ConvexHull reorders the vector it is given; the permutation
// loop below needs its own order untouched.
std::vector<Vector3> Hull(std::vector<Vector3> points) {
    return VectorFunction::ConvexHull(points);
}

// The start is the point with the smallest z, and the smaller x breaks a tie: (0, 0) comes before
// (1, 0). From there the corners run counter-clockwise with x to the right and z up.
TEST(VectorFunctionConvexHull, TheSquareComesOutFromItsLowestCornerWhateverTheInputOrder) {
    std::vector<Vector3> corners = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    // next_permutation ends at the last ordering, so only a sorted start, under the same
    // comparison, visits all 24 orders.
    std::sort(corners.begin(), corners.end(),
              [](Vector3 a, Vector3 b) { return std::tie(a.x, a.z) < std::tie(b.x, b.z); });
    do {
        EXPECT_THAT(Hull(corners),
                    ElementsAre(Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{1, 0, 1}, Vector3{0, 0, 1}));
    } while (std::next_permutation(corners.begin(), corners.end(), [](Vector3 a, Vector3 b) {
        return std::tie(a.x, a.z) < std::tie(b.x, b.z);
    }));
}

TEST(VectorFunctionConvexHull, EdgeAndCollinearPoints) {
    EXPECT_THAT(Hull({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {0.5f, 0, 0}}),
                ElementsAre(Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{1, 0, 1}, Vector3{0, 0, 1}))
        << "a point on the first edge changes nothing";
    // With all points on one line there is no area to enclose, and only the start point comes
    // back.
    EXPECT_THAT(Hull({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}), ElementsAre(Vector3{0, 0, 0}));
    // An inner point is dropped; y is carried along.
    EXPECT_THAT(Hull({{3, 5, 3}, {0, 1, 0}, {4, 2, 0}, {1, 9, 2}, {0, 3, 4}}),
                ElementsAre(Vector3{0, 1, 0}, Vector3{4, 2, 0}, Vector3{3, 5, 3}, Vector3{0, 3, 4}));
    EXPECT_THROW(Hull({{1, 0, 1}}), std::invalid_argument);
}

// Calls ConvexHull directly, as Hull would sort only its copy. After the start, the points follow
// by their angle around it: 0, 45 and 90 degrees.
TEST(VectorFunctionConvexHull, TheInputIsSortedInPlaceStartFirst) {
    std::vector<Vector3> points = {{0, 0, 1}, {1, 0, 1}, {1, 0, 0}, {0, 0, 0}};
    VectorFunction::ConvexHull(points);
    EXPECT_THAT(points, ElementsAre(Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{1, 0, 1}, Vector3{0, 0, 1}));
}

TEST(VectorFunctionMoves, MoveTowardsStopsAtTheTarget) {
    EXPECT_EQ(VectorFunction::MoveTowards(Vector3{0, 0, 0}, Vector3{10, 0, 0}, 3), (Vector3{3, 0, 0}));
    EXPECT_EQ(VectorFunction::MoveTowards(Vector3{0, 0, 0}, Vector3{1, 0, 0}, 3), (Vector3{1, 0, 0}));
    // Start and target coincide, so there is no direction to normalise; the result must still be
    // the point itself.
    EXPECT_EQ(VectorFunction::MoveTowards(Vector3{1, 1, 1}, Vector3{1, 1, 1}, 0), (Vector3{1, 1, 1}));
    EXPECT_EQ(VectorFunction::MoveTowards(Vector2{0, 0}, Vector2{0, 8}, 2), (Vector2{0, 2}));
    // The step equals the distance exactly, 5 for a 3-4-5 triangle, and lands on the target.
    EXPECT_EQ(VectorFunction::MoveTowards(Vector2{0, 0}, Vector2{3, 4}, 5), (Vector2{3, 4}));
    EXPECT_FLOAT_EQ(VectorFunction::Distance({1, 2, 3}, {4, 6, 3}), 5);
}

TEST(VectorFunctionMoves, RandomVectorsHaveTheGivenLength) {
    SharedRandom::Seed(7);
    // Both start values lie outside atan2's range of -pi to pi, so the first angle replaces them.
    float min_angle = 10, max_angle = -10;
    for (int i = 0; i < 1000; ++i) {
        const Vector2 v = VectorFunction::GetRandomVector2(2);
        EXPECT_NEAR(v.Magnitude(), 2, 1e-5);
        const float a = std::atan2(v.y, v.x);
        min_angle = std::min(min_angle, a);
        max_angle = std::max(max_angle, a);
    }
    EXPECT_LT(min_angle, -3.0f) << "directions all around the circle";
    EXPECT_GT(max_angle, 3.0f);
}

}  // namespace
}  // namespace hollin::script
