// Circles and lines as drawn: arcs from the top going clockwise, rings and disks, points from the
// pivot or in fractions of the rectangle, strips and pairs, caps and joins blended once, and the
// bounds on what templates and scripts may hand over (segments, thickness, points that are not
// finite, the point count).

#include <array>
#include <cmath>
#include <limits>

#include "engine/ui/png_codec.h"
#include "engine/ui/snapshot.h"
#include "engine/ui/ui_circle.h"
#include "engine/ui/ui_line.h"
#include "ui_fixture.h"

namespace hollin::engine::ui {
namespace {

using testing::UiTest;

// Draws UICircle and UILine shapes on one canvas and probes single pixels, or asks a shape for its
// polygons directly. Make places a shape in a rectangle whose pivot is the bottom-left corner; a
// test then sets fields, calls Draw and reads the result through Red and Lit. img_ holds the last
// picture, so a changed field shows only after another Draw. Pictures are 200 x 100 with y counted
// upwards in the helpers, while rows in the image run downwards.
class ShapesTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas_ = MakeCanvas("Canvas");
    }
    template <class T>
    Ref<T> Make(Rect r, Color c = {1, 1, 1, 1}) {
        auto shape = MakeRect("Shape", canvas_->transform(), r)->AddComponent<T>();
        shape->color = c;
        return shape;
    }
    void Draw() {
        Frame();
        img_ = Snapshot::Render(200, 100);
    }
    /// The red channel at a screen pixel (y up).
    int Red(int x, int y) const { return img_.At(x, img_.height - 1 - y)[0]; }
    // Looks at red alone, so a shape whose colour has no red would count as unlit. The default
    // white is fine.
    bool Lit(int x, int y) const { return Red(x, y) > 0; }

    Ref<SceneObject> canvas_;
    RgbaImage img_;
};

TEST_F(ShapesTest, ACircleFillsItsShareFromTheTopClockwiseAsARingOrADisk) {
    auto circle = Make<UICircle>({0, 0, 100, 100});
    circle->fill = false;
    // The radius is 50, so the ring lies between 40 and 50 from the centre.
    circle->thickness = 10;
    circle->fillPercent = 75;
    Draw();
    // On the ring's middle (radius 45), one point a quadrant, and the ring's hole.
    const int d = static_cast<int>(45 / std::sqrt(2.0f));
    EXPECT_TRUE(Lit(50 + d, 50 + d)) << "upper right: the first quarter";
    EXPECT_TRUE(Lit(50 + d, 50 - d)) << "lower right";
    EXPECT_TRUE(Lit(50 - d, 50 - d)) << "lower left";
    EXPECT_FALSE(Lit(50 - d, 50 + d)) << "upper left: the quarter not filled";
    EXPECT_TRUE(Lit(52, 95)) << "just right of the top, where the arc starts";
    EXPECT_FALSE(Lit(50, 50)) << "a ring's hole";
    // This point is 30 from the centre, short of the inner radius of 40.
    EXPECT_FALSE(Lit(50, 80)) << "inside the ring";

    // A disk keeps the same 75 % share: the centre and the former hole light up, but the upper
    // left quarter stays dark.
    circle->fill = true;
    Draw();
    EXPECT_TRUE(Lit(50, 50));
    EXPECT_TRUE(Lit(55, 80));
    EXPECT_FALSE(Lit(50 - d, 50 + d));

    circle->fillPercent = 0;
    Draw();
    EXPECT_FALSE(Lit(50, 50)) << "nothing at 0 %";
}

TEST_F(ShapesTest, ACircleIsCentredWithTheSmallerSideAsItsDiameter) {
    // The smaller side gives a radius of 50 around (100, 50), so the disk spans x from 50 to 150.
    // That puts 148 inside and 152 and 40 outside.
    Make<UICircle>({0, 0, 200, 100});
    Draw();
    EXPECT_TRUE(Lit(100, 98));
    EXPECT_TRUE(Lit(148, 50));
    EXPECT_FALSE(Lit(152, 50));
    EXPECT_FALSE(Lit(40, 50));
}

TEST_F(ShapesTest, CircleSettingsOutOfBoundsDrawWithinThem) {
    auto circle = Make<UICircle>({0, 0, 100, 100});
    circle->segments = 1;
    // A full circle yields one polygon per segment, so the list's size shows the segment count
    // after it was raised to 3 or, below, cut to 360.
    EXPECT_EQ(circle->Polygons({0, 0, 100, 100}).size(), 3u) << "at least a triangle";
    circle->segments = 1000000;
    EXPECT_EQ(circle->Polygons({0, 0, 100, 100}).size(), 360u);
    // Without a limit on the share, 250 % of 360 segments would come to 900 polygons.
    circle->fillPercent = 250;
    EXPECT_EQ(circle->Polygons({0, 0, 100, 100}).size(), 360u) << "a full circle at most";
    circle->fill = false;
    circle->thickness = 1e30f;  // wider than the radius: a disk
    Draw();
    EXPECT_TRUE(Lit(50, 50));
    // NaN compares false with every number, so a plain range check may let it through. Here it
    // must draw nothing, neither at the centre nor near the rim.
    circle->thickness = std::numeric_limits<float>::quiet_NaN();
    circle->fillPercent = std::numeric_limits<float>::quiet_NaN();
    Draw();
    EXPECT_FALSE(Lit(50, 50));
    EXPECT_FALSE(Lit(52, 97));
}

TEST_F(ShapesTest, ASpriteShowsThroughTheShapeStretchedOverTheRectangleAndTimesItsColour) {
    RgbaImage halves(2, 1, {1, 0, 0, 1});  // red on the left, blue on the right
    halves.At(1, 0)[0] = 0;
    halves.At(1, 0)[2] = 255;
    const auto png = EncodePng(halves);
    auto circle = Make<UICircle>({0, 0, 100, 100}, {1, 1, 1, 0.5f});
    circle->sprite.Set(MakeRef<Texture2D>("halves.png", AssetBytesOf(png), 2, 1));
    Draw();
    auto at = [&](int x, int y) {
        const std::uint8_t* p = img_.At(x, img_.height - 1 - y);
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(at(10, 50), (std::array<int, 3>{128, 0, 0})) << "the left of the texture, at half alpha";
    EXPECT_EQ(at(90, 50), (std::array<int, 3>{0, 0, 128}));
    EXPECT_EQ(at(2, 2), (std::array<int, 3>{0, 0, 0})) << "outside the circle the texture does not show";
}

TEST_F(ShapesTest, LinePointsAreFromThePivotOrFractionsOfTheRectangle) {
    auto line = Make<UILine>({0, 0, 200, 100});  // pivot at the bottom-left corner
    line->points = {{10, 50}, {190, 50}};
    line->lineThickness = 4;
    Draw();
    // Half the thickness goes to each side of y = 50, so the line covers 48 to 52: pixel rows 48
    // to 51 are lit, 47 and 52 are not.
    EXPECT_TRUE(Lit(100, 48) && Lit(100, 51));
    EXPECT_FALSE(Lit(100, 52) || Lit(100, 47)) << "four pixels thick";
    EXPECT_FALSE(Lit(5, 50)) << "it starts at its first point";

    line->rectTransform()->SetPivot({1, 1});  // the same rectangle, measured from its top-right corner
    EXPECT_EQ(line->rectTransform()->rect().width, 200);
    line->points = {{-190, -50}, {-10, -50}};
    // The rectangle is passed in, so where the new pivot puts the shape on the screen plays no
    // part. From the right edge at 200, -190 gives x = 10 and -10 gives x = 190.
    const auto from_pivot = line->Polygons({0, 0, 200, 100});
    ASSERT_EQ(from_pivot.size(), 1u);
    EXPECT_EQ(from_pivot[0][0].x, 10);
    EXPECT_EQ(from_pivot[0][1].x, 190);

    // The pivot is still the top-right corner, yet fraction 0 lands at x = 0: fractions count from
    // the bottom-left corner whatever the pivot is.
    line->relativeSize = true;
    line->points = {{0, 0.5f}, {1, 0.5f}};
    const auto relative = line->Polygons({0, 0, 200, 100});
    ASSERT_EQ(relative.size(), 1u);
    EXPECT_EQ(relative[0][0].x, 0);
    EXPECT_EQ(relative[0][1].x, 200);
    // 0.5 * 100 is 50, plus half the thickness of 4: the first corner lies on the line's upper
    // edge.
    EXPECT_EQ(relative[0][0].y, 52);
}

TEST_F(ShapesTest, StripsJoinWithBevelsBlendedOncePairsStandApartAndNonFinitePointsBreakTheLine) {
    auto line = Make<UILine>({0, 0, 200, 100}, {1, 1, 1, 0.5f});
    line->lineThickness = 10;
    line->points = {{20, 20}, {100, 20}, {100, 80}};
    Draw();
    const int once = Red(50, 20);
    EXPECT_EQ(once, 128);
    // The first segment covers y 15 to 25 and the second x 95 to 105, so both cover this pixel.
    // Blending it twice would give about 192 instead of 128.
    EXPECT_EQ(Red(98, 22), once) << "where the two segments and the inner bevel overlap";
    // The bevel runs from (100, 15) to (105, 20). This pixel lies on its inner side, outside both
    // segments; (104, 16) lies beyond it, towards the sharp corner at (105, 15).
    EXPECT_EQ(Red(101, 18), once) << "the outer bevel fills the corner";
    EXPECT_FALSE(Lit(104, 16)) << "and cuts it";

    const float nan = std::numeric_limits<float>::quiet_NaN();
    line->points = {{10, 20}, {50, 20}, {nan, 0}, {100, 80}, {150, 80}};
    Draw();
    EXPECT_TRUE(Lit(30, 20));
    EXPECT_TRUE(Lit(125, 80));
    // (75, 50) is the midpoint between (50, 20) and (100, 80), the points on either side of the
    // NaN one, so a line bridging the gap would pass through it.
    EXPECT_FALSE(Lit(75, 50)) << "no segment across the point that is not a number";

    line->lineList = true;
    line->points = {{10, 20}, {50, 20}, {100, 80}, {150, 80}, {190, 10}};
    Draw();
    EXPECT_TRUE(Lit(30, 20));
    EXPECT_TRUE(Lit(125, 80));
    EXPECT_FALSE(Lit(75, 50)) << "pairs are not joined";
    // (170, 45) is the midpoint between the fourth and the fifth point.
    EXPECT_FALSE(Lit(170, 45)) << "the odd last point is unused";
}

TEST_F(ShapesTest, CapsShapeTheEndsAndJoinsTheOutsideOfBends) {
    auto line = Make<UILine>({0, 0, 200, 100}, {1, 1, 1, 0.5f});
    line->lineThickness = 10;
    // A bend at (100, 20): its outer corner would be at (105, 15); pixel (102, 16) lies beyond the
    // bevel's cut but within the miter and the rounding.
    line->points = {{20, 20}, {100, 20}, {100, 80}};
    struct Case {
        LineCap cap;
        LineJoin join;
        bool corner, round_end, square_end;
    };
    const Case cases[] = {
        {LineCap::Butt, LineJoin::Bevel, false, false, false},
        {LineCap::Square, LineJoin::Miter, true, true, true},
        {LineCap::Round, LineJoin::Round, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.join));
        line->lineCap = c.cap;
        line->lineJoin = c.join;
        Draw();
        EXPECT_EQ(Red(60, 20), 128) << "the segment, once";
        EXPECT_EQ(Red(100, 20), 128) << "the bend, blended once where the pieces overlap";
        EXPECT_EQ(Red(102, 16) > 64, c.corner);
        EXPECT_EQ(Red(16, 20) > 64, c.round_end) << "past the first point, on the line's middle";
        EXPECT_EQ(Red(16, 16) > 64, c.square_end) << "past the first point, at the line's side";
        EXPECT_FALSE(Lit(13, 20)) << "nothing reaches past half the thickness";
    }
    // A sharp bend: its miter reaches about 4.3 half-widths out (to x = 201), so a limit below that
    // bevels it.
    line->points = {{20, 20}, {180, 20}, {60, 80}};
    line->lineJoin = LineJoin::Miter;
    line->lineCap = LineCap::Butt;
    line->miterLimit = 10;
    Draw();
    EXPECT_TRUE(Lit(195, 16)) << "within the miter";
    line->miterLimit = 2;
    Draw();
    EXPECT_FALSE(Lit(195, 16)) << "cut to a bevel";
}

TEST_F(ShapesTest, LineBoundsThicknessAndPointCount) {
    auto line = Make<UILine>({0, 0, 200, 100});
    line->points = {{10, 50}, {190, 50}};
    line->lineThickness = 0;
    Draw();
    EXPECT_FALSE(Lit(100, 50)) << "no thickness, no line";
    line->lineThickness = 1e30f;
    Draw();
    // Rows 0 and 99 are both lit, so the limit still lets a line through the middle cover the full
    // height of 100.
    EXPECT_TRUE(Lit(100, 0) && Lit(100, 99)) << "drawn at the widest thickness";

    // Only the first kMaxPoints points count: the ones after them, on the right, draw nothing.
    line->lineThickness = 2;
    line->points.clear();
    // The points alternate between (10, 90) and (10, 10), so however many there are they draw one
    // upright line at x = 10.
    for (size_t i = 0; i < UILine::kMaxPoints; ++i) line->points.push_back({10, i % 2 ? 10.0f : 90.0f});
    line->points.push_back({150, 50});
    line->points.push_back({190, 50});
    Draw();
    EXPECT_TRUE(Lit(10, 50));
    // The two extra points would form a segment from x = 150 to 190 through this pixel.
    EXPECT_FALSE(Lit(170, 50));
}

}  // namespace
}  // namespace hollin::engine::ui
