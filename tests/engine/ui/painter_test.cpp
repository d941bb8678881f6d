// The painter: anti-aliased polygons (coverage by area, the union of a call's polygons filled once),
// crisp upright rectangles, textures and masks, drawing through a transform (rotated and mirrored),
// nine-sliced textures, translucent targets kept straight, the colour ramp, and input that must draw
// nothing rather than something wrong.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "engine/ui/draw_target.h"
#include "engine/ui/painter.h"

namespace hollin::engine::ui {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
const Rect kNoClip{-1e9f, -1e9f, 2e9f, 2e9f};

/// The red channel of a picture, rows top first.
std::vector<std::vector<int>> Reds(const RgbaImage& img) {
    std::vector<std::vector<int>> rows;
    for (int row = 0; row < img.height; ++row) {
        rows.emplace_back();
        for (int x = 0; x < img.width; ++x) rows.back().push_back(img.At(x, row)[0]);
    }
    return rows;
}

/// The picture as rows of '#' (fully covered), '+' (partly) and '.' (untouched), top row first.
std::vector<std::string> Coverage(const RgbaImage& img) {
    std::vector<std::string> rows;
    for (const auto& reds : Reds(img)) {
        std::string line;
        for (int r : reds) line += r >= 254 ? '#' : r > 0 ? '+' : '.';
        rows.push_back(line);
    }
    return rows;
}

/// The sum of the red channel over the picture, in full pixels.
double CoveredPixels(const RgbaImage& img) {
    double sum = 0;
    for (size_t i = 0; i < img.pixels.size(); i += 4) sum += img.pixels[i] / 255.0;
    return sum;
}

struct Case {
    const char* what;
    std::vector<Polygon> polygons;
    Rect clip;
    std::vector<std::string> expected;
};

TEST(PainterTest, PolygonsCoverPixelsByAreaWithAntiAliasedEdges) {
    const std::vector<std::string> empty(6, "......");
    const Case cases[] = {
        {"a square on pixel edges: exact, no fringe",
         {{{1, 1}, {3, 1}, {3, 3}, {1, 3}}},
         kNoClip,
         {"......", "......", "......", ".##...", ".##...", "......"}},
        {"the same square wound the other way",
         {{{1, 1}, {1, 3}, {3, 3}, {3, 1}}},
         kNoClip,
         {"......", "......", "......", ".##...", ".##...", "......"}},
        {"a right triangle: its hypotenuse halves the pixels it crosses",
         {{{0, 0}, {4, 0}, {0, 4}}},
         kNoClip,
         {"......", "......", "+.....", "#+....", "##+...", "###+.."}},
        {"a square off the pixel grid: the cut pixels partly covered",
         {{{1.2f, 0.7f}, {4.8f, 0.7f}, {4.8f, 2.6f}, {1.2f, 2.6f}}},
         kNoClip,
         {"......", "......", "......", ".++++.", ".+##+.", ".++++."}},
        {"a diamond",
         {{{3, 0}, {6, 3}, {3, 6}, {0, 3}}},
         kNoClip,
         {"..++..", ".+##+.", "+####+", "+####+", ".+##+.", "..++.."}},
        {"clipped to a rectangle",
         {{{0, 0}, {6, 0}, {6, 6}, {0, 6}}},
         {2, 1, 3, 2},
         {"......", "......", "......", "..###.", "..###.", "......"}},
        {"reaching past the image",
         {{{-50, -50}, {2, -50}, {2, 50}, {-50, 50}}},
         kNoClip,
         std::vector<std::string>(6, "##....")},
        {"far coordinates that still cover the image",
         {{{-1e30f, -1e30f}, {1e30f, -1e30f}, {1e30f, 1e30f}, {-1e30f, 1e30f}}},
         kNoClip,
         std::vector<std::string>(6, "######")},
        {"two polygons, one call",
         {{{0, 0}, {2, 0}, {0, 2}}, {{{5, 5}, {6, 5}, {6, 6}, {5, 6}}}},
         kNoClip,
         {".....#", "......", "......", "......", "+.....", "#+...."}},
        {"two points", {{{0, 0}, {5, 5}}}, kNoClip, empty},
        {"corners on one line", {{{0, 0}, {3, 3}, {6, 6}}}, kNoClip, empty},
        {"all corners at one point", {{{2, 2}, {2, 2}, {2, 2}, {2, 2}}}, kNoClip, empty},
        {"a corner that is not a number", {{{0, 0}, {6, 0}, {kNaN, 6}}}, kNoClip, empty},
        {"an infinite corner", {{{0, 0}, {kInf, 0}, {0, 6}}}, kNoClip, empty},
        {"outside the image", {{{10, 10}, {20, 10}, {20, 20}}}, kNoClip, empty},
        {"an empty clip", {{{0, 0}, {6, 0}, {6, 6}, {0, 6}}}, {3, 3, 0, 2}, empty},
        {"a clip that is not a number", {{{0, 0}, {6, 0}, {6, 6}, {0, 6}}}, {kNaN, 0, 6, 6}, empty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RgbaImage img(6, 6, {0, 0, 0, 1});
        Painter(img).FillPolygons(c.polygons, {1, 1, 1, 1}, c.clip);
        EXPECT_EQ(Coverage(img), c.expected);
    }
    // A pixel's coverage is the share of it that the shape covers, to a fifteenth (the rasteriser
    // samples fifteen rows a pixel, each exactly along it): the triangle's hypotenuse pixels are half
    // covered, the off-grid square's top row 0.6 and its columns at the sides 0.8.
    constexpr int kRows = 255 / 15;
    RgbaImage triangle(6, 6, {0, 0, 0, 1});
    Painter(triangle).FillPolygons({{{0, 0}, {4, 0}, {0, 4}}}, {1, 1, 1, 1}, kNoClip);
    EXPECT_NEAR(triangle.At(2, 4)[0], 128, kRows);
    EXPECT_NEAR(CoveredPixels(triangle), 8, 4.0 / 15);
    RgbaImage square(6, 6, {0, 0, 0, 1});
    Painter(square).FillPolygons({{{1.2f, 0.7f}, {4.8f, 0.7f}, {4.8f, 2.6f}, {1.2f, 2.6f}}}, {1, 1, 1, 1},
                                 kNoClip);
    EXPECT_NEAR(square.At(2, 3)[0], 0.6 * 255, kRows);
    EXPECT_NEAR(square.At(1, 4)[0], 0.8 * 255, 3) << "exact along a row";
    EXPECT_NEAR(CoveredPixels(square), 3.6 * 1.9, 0.2);
}

TEST(PainterTest, UprightRectanglesStayCrispAndMatchPolygonsOnPixelEdges) {
    // Off the grid, a rectangle covers the pixels whose centres it holds (half-open edges).
    RgbaImage img(6, 6, {0, 0, 0, 1});
    Painter(img).FillRect({1.4f, 0.6f, 2.2f, 2.9f}, {1, 1, 1, 1}, kNoClip);
    EXPECT_EQ(Coverage(img),
              (std::vector<std::string>{"......", "......", "......", ".###..", ".###..", "......"}));
    // On pixel edges the two agree exactly.
    const Rect r{1, 0, 3, 5};
    RgbaImage by_rect(8, 8, {0, 0, 0, 1}), by_polygon(8, 8, {0, 0, 0, 1});
    Painter(by_rect).FillRect(r, {0.2f, 0.6f, 1, 0.5f}, kNoClip);
    Painter(by_polygon)
        .FillPolygons(
            {{{r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}}},
            {0.2f, 0.6f, 1, 0.5f}, kNoClip);
    EXPECT_EQ(by_rect.pixels, by_polygon.pixels);
}

TEST(PainterTest, OverlapsAndSharedEdgesBlendEachPixelOnce) {
    // Half-transparent white over black: once gives 128, twice would give 191.
    const Color half{1, 1, 1, 0.5f};
    RgbaImage img(6, 6, {0, 0, 0, 1});
    Painter painter(img);
    painter.FillPolygons({{{0, 0}, {4, 0}, {4, 4}, {0, 4}},
                          {{2, 2}, {6, 2}, {6, 6}, {2, 6}},  // overlaps the first one
                          {{0, 0}, {0, 4}, {4, 4}}},         // wound the other way, lies inside
                         half, kNoClip);
    for (int row = 0; row < 6; ++row)
        for (int x = 0; x < 6; ++x) {
            const int y = 5 - row;
            const bool inside = (x < 4 && y < 4) || (x >= 2 && y >= 2);
            EXPECT_EQ(img.At(x, row)[0], inside ? 128 : 0) << x << "," << y;
        }

    // Two triangles that split a square along a diagonal leave no seam and no doubled line, and
    // neither do the slices of a disk.
    RgbaImage split(6, 6, {0, 0, 0, 1});
    Painter(split).FillPolygons({{{0, 0}, {6, 0}, {6, 6}}, {{0, 0}, {6, 6}, {0, 6}}}, half, kNoClip);
    for (size_t i = 0; i < split.pixels.size(); i += 4) EXPECT_EQ(split.pixels[i], 128) << i / 4;
    std::vector<Polygon> slices;
    for (int i = 0; i < 12; ++i) {
        const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / 12,
                    b = a + std::numbers::pi_v<float> / 6;
        slices.push_back({{16, 16},
                          {16 + 14 * std::cos(a), 16 + 14 * std::sin(a)},
                          {16 + 14 * std::cos(b), 16 + 14 * std::sin(b)}});
    }
    RgbaImage disk(32, 32, {0, 0, 0, 1});
    Painter(disk).FillPolygons(slices, {1, 1, 1, 1}, kNoClip);
    for (int row = 6; row < 26; ++row) EXPECT_EQ(disk.At(16, row)[0], 255) << row;
    for (int x = 6; x < 26; ++x) EXPECT_EQ(disk.At(x, 16)[0], 255) << x;
}

TEST(PainterTest, DrawingThroughATransformRotatesAndMirrors) {
    // A texture of four texels turned a quarter clockwise: its left column becomes its top row.
    RgbaImage tex(2, 2, {0, 0, 0, 1});
    const std::uint8_t values[4] = {10, 20, 30, 40};  // top-left, top-right, bottom-left, bottom-right
    for (int i = 0; i < 4; ++i) tex.At(i % 2, i / 2)[0] = values[i];
    RgbaImage turned(2, 2, {0, 0, 0, 1});
    {
        Painter painter(turned);
        // Drawing space rotated a quarter turn clockwise about the centre (1, 1): (x, y) -> (y, 2 - x).
        PainterTarget target(painter);
        DrawTarget::TransformScope scope(target, Affine2D{0, -1, 1, 0, 0, 2});
        painter.DrawTexture({0, 0, 2, 2}, tex, {0, 0, 1, 1}, {1, 1, 1, 1}, kNoClip);
    }
    EXPECT_EQ(Reds(turned), (std::vector<std::vector<int>>{{30, 10}, {40, 20}}));

    // Mirrored left to right.
    RgbaImage mirrored(2, 2, {0, 0, 0, 1});
    {
        Painter painter(mirrored);
        PainterTarget target(painter);
        DrawTarget::TransformScope scope(target, Affine2D{-1, 0, 0, 1, 2, 0});
        painter.DrawTexture({0, 0, 2, 2}, tex, {0, 0, 1, 1}, {1, 1, 1, 1}, kNoClip);
    }
    EXPECT_EQ(Reds(mirrored), (std::vector<std::vector<int>>{{20, 10}, {40, 30}}));

    // A square turned an eighth: a diamond with soft edges, symmetric, as large as the square.
    RgbaImage diamond(20, 20, {0, 0, 0, 1});
    {
        Painter painter(diamond);
        const double c = std::cos(std::numbers::pi / 4), s = std::sin(std::numbers::pi / 4);
        PainterTarget target(painter);
        DrawTarget::TransformScope scope(target,
                                         Affine2D{c, s, -s, c, 10 - 10 * c + 10 * s, 10 - 10 * s - 10 * c});
        painter.FillRect({5, 5, 10, 10}, {1, 1, 1, 1}, kNoClip);
    }
    EXPECT_NEAR(CoveredPixels(diamond), 100, 1);
    EXPECT_EQ(diamond.At(10, 4)[0], 255) << "the top corner reaches up";
    EXPECT_EQ(diamond.At(5, 4)[0], 0) << "the square's old corner is empty";
    for (int row = 0; row < 20; ++row)
        for (int x = 0; x < 20; ++x)
            EXPECT_NEAR(diamond.At(x, row)[0], diamond.At(19 - x, row)[0], 255 / 15) << x;
    int soft = 0;
    for (size_t i = 0; i < diamond.pixels.size(); i += 4)
        soft += diamond.pixels[i] > 0 && diamond.pixels[i] < 255;
    EXPECT_GT(soft, 20) << "its slanted edges are anti-aliased";

    // A glyph mask turned a half: its top row comes out at the bottom, reversed.
    RgbaImage glyph(3, 2, {0, 0, 0, 1});
    const std::uint8_t mask[8] = {255, 0, 0, 0, 0, 0, 128, 0};  // pitch 4: rows {255, 0, 0}, {0, 0, 128}
    {
        Painter painter(glyph);
        PainterTarget target(painter);
        DrawTarget::TransformScope scope(target, Affine2D{-1, 0, 0, -1, 3, 2});
        painter.DrawMask(0, 2, {3, 2, 4, mask}, {1, 1, 1, 1}, kNoClip);
    }
    EXPECT_EQ(Reds(glyph), (std::vector<std::vector<int>>{{128, 0, 0}, {0, 0, 255}}));
}

TEST(PainterTest, NineSlicedTexturesKeepTheirCornersAndStretchTheRest) {
    // A 3 x 3 texture: corners 200, edges 100, the middle 50.
    RgbaImage tex(3, 3, {0, 0, 0, 1});
    for (int row = 0; row < 3; ++row)
        for (int x = 0; x < 3; ++x) {
            const int edges = (row != 1) + (x != 1);
            tex.At(x, row)[0] = static_cast<std::uint8_t>(edges == 2 ? 200 : edges == 1 ? 100 : 50);
        }
    RgbaImage img(7, 5, {0, 0, 0, 1});
    {
        Painter painter(img);
        PainterTarget(painter).DrawSlicedTexture({0, 0, 7, 5}, tex, {1, 1, 1, 1}, {1, 1, 1, 1}, kNoClip);
    }
    const auto reds = Reds(img);
    EXPECT_EQ(reds[0][0], 200);
    EXPECT_EQ(reds[0][6], 200);
    EXPECT_EQ(reds[4][0], 200);
    EXPECT_EQ(reds[4][6], 200) << "the corners keep their texel";
    EXPECT_EQ(reds[0][3], 100);
    EXPECT_EQ(reds[2][0], 100) << "the edges stretch along";
    EXPECT_EQ(reds[2][3], 50) << "the middle stretches both ways";

    RgbaImage hollow(7, 5, {0, 0, 0, 1});
    {
        Painter painter(hollow);
        PainterTarget(painter).DrawSlicedTexture({0, 0, 7, 5}, tex, {1, 1, 1, 1}, {1, 1, 1, 1}, kNoClip,
                                                 false);
    }
    EXPECT_EQ(Reds(hollow)[2][3], 0) << "without its middle";
    EXPECT_EQ(Reds(hollow)[0][3], 100);
}

TEST(PainterTest, ATranslucentTargetComesBackStraight) {
    // Half-transparent red over a transparent image gives red at half alpha, not dark red.
    RgbaImage img(2, 1, {0, 0, 0, 0});
    img.At(1, 0)[0] = 255;
    img.At(1, 0)[3] = 64;  // a translucent red pixel beside it stays as it was
    {
        Painter painter(img);
        painter.FillRect({0, 0, 1, 1}, {1, 0, 0, 0.5f}, kNoClip);
    }
    EXPECT_EQ((std::vector<int>{img.At(0, 0)[0], img.At(0, 0)[1], img.At(0, 0)[3]}),
              (std::vector<int>{255, 0, 128}));
    EXPECT_EQ((std::vector<int>{img.At(1, 0)[0], img.At(1, 0)[3]}), (std::vector<int>{255, 64}));
}

TEST(PainterTest, ARampColoursEveryKindOfDrawingAndNoneLeavesItAsItWas) {
    RgbaImage plain(4, 1, {0, 0, 0, 1}), ramped(4, 1, {0, 0, 0, 1});
    const std::uint8_t full[4] = {255, 0, 0, 0};
    auto draw = [&](Painter& p) {
        p.FillRect({0, 0, 1, 1}, {1, 1, 1, 1}, kNoClip);
        p.FillPolygons({{{1, 0}, {2, 0}, {2, 1}, {1, 1}}}, {1, 1, 1, 1}, kNoClip);
        p.DrawTexture({2, 0, 1, 1}, RgbaImage(1, 1, {1, 1, 1, 1}), {0, 0, 1, 1}, {1, 1, 1, 1}, kNoClip);
    };
    Painter p1(plain);
    draw(p1);
    Painter p2(ramped);
    {
        // Red at the left edge to blue at the right: pixel centres at 1/8, 3/8, 5/8, 7/8 of the way.
        PainterTarget target(p2);
        DrawTarget::RampScope scope(
            target, ColorRamp{{0, 0, 4, 1}, {0, 0.5f}, {1, 0.5f}, {1, 0, 0, 1}, {0, 0, 1, 1}});
        draw(p2);
        p2.DrawMask(3, 1, {1, 1, 4, full}, {1, 1, 1, 1}, kNoClip);
    }
    p2.FillRect({3, 0, 1, 1}, {0, 1, 0, 0.5f}, kNoClip);  // after the scope: not ramped
    // The last pixel: the glyph's blend, then half of plain green over it.
    const int expected[4][3] = {{223, 0, 32}, {159, 0, 96}, {96, 0, 159}, {16, 128, 112}};
    for (int x = 0; x < 4; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(plain.At(x, 0)[0], x < 3 ? 255 : 0);
        for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(ramped.At(x, 0)[ch], expected[x][ch], 2) << ch;
    }
}

TEST(PainterTest, ColoursThatAreNotNumbersDrawNothingOrZeroRatherThanGarbage) {
    // Infinite colours from a document times a zero texel or ramp end are not numbers.
    RgbaImage img(4, 1, {0.2f, 0.2f, 0.2f, 1});
    Painter painter(img);
    painter.FillRect({0, 0, 1, 1}, {1, 1, 1, kNaN}, kNoClip);
    {
        // A ramp colour out of range is held at its end of the range.
        PainterTarget target(painter);
        DrawTarget::RampScope scope(target,
                                    ColorRamp{{0, 0, 4, 1}, {0, 0}, {1, 0}, {1, 1, 1, kInf}, {1, 1, 1, 1}});
        painter.FillPolygons({{{1, 0}, {2, 0}, {2, 1}, {1, 1}}}, {1, 1, 1, 1}, kNoClip);
    }
    RgbaImage black(1, 1, {0, 0, 0, 1});
    painter.DrawTexture({2, 0, 1, 1}, black, {0, 0, 1, 1}, {kInf, 1, 1, 1}, kNoClip);
    painter.DrawTexture({3, 0, 1, 1}, black, {0, 0, 1, 1}, {1, 1, 1, kNaN}, kNoClip);
    EXPECT_EQ(img.At(0, 0)[0], 51) << "an alpha that is not a number draws nothing";
    EXPECT_EQ(img.At(1, 0)[0], 255) << "the ramp's infinite alpha counts as 1";
    EXPECT_EQ(img.At(2, 0)[0], 0) << "an infinite tint over black is black";
    EXPECT_EQ(img.At(2, 0)[3], 255);
    EXPECT_EQ(img.At(3, 0)[0], 51);
}

}  // namespace
}  // namespace hollin::engine::ui
