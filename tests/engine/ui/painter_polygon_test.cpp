// Polygons on the painter: which pixels a polygon covers (pixel centres, half-open edges like a
// rectangle's), clipping, one blend per pixel however many polygons of a call cover it, and input
// that must draw nothing rather than something wrong.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/ui/draw_target.h"
#include "engine/ui/painter.h"

namespace hollin::engine::ui {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
const Rect kNoClip{-1e9f, -1e9f, 2e9f, 2e9f};

/// The 6 x 6 picture as rows of '#' (drawn) and '.', top row first.
std::vector<std::string> Coverage(const RgbaImage& img) {
    std::vector<std::string> rows;
    for (int row = 0; row < img.height; ++row) {
        std::string line;
        for (int x = 0; x < img.width; ++x) line += img.At(x, row)[0] > 0 ? '#' : '.';
        rows.push_back(line);
    }
    return rows;
}

struct Case {
    const char* what;
    std::vector<Polygon> polygons;
    Rect clip;
    std::vector<std::string> expected;
};

TEST(PainterPolygonTest, CoversThePixelsWhoseCentresLieInside) {
    const std::vector<std::string> empty(6, "......");
    const Case cases[] = {
        {"a square on pixel edges",
         {{{1, 1}, {3, 1}, {3, 3}, {1, 3}}},
         kNoClip,
         {"......", "......", "......", ".##...", ".##...", "......"}},
        {"the same square wound the other way",
         {{{1, 1}, {1, 3}, {3, 3}, {3, 1}}},
         kNoClip,
         {"......", "......", "......", ".##...", ".##...", "......"}},
        // Centres on the hypotenuse x + y = 4 lie on its right edge: outside.
        {"a right triangle",
         {{{0, 0}, {4, 0}, {0, 4}}},
         kNoClip,
         {"......", "......", "......", "#.....", "##....", "###..."}},
        // Centres at x + 0.5 between 1.2 and 4.8 on the rows whose centres lie in 0.7..2.6.
        {"a square off the pixel grid",
         {{{1.2f, 0.7f}, {4.8f, 0.7f}, {4.8f, 2.6f}, {1.2f, 2.6f}}},
         kNoClip,
         {"......", "......", "......", ".####.", ".####.", "......"}},
        {"a diamond",
         {{{3, 0}, {6, 3}, {3, 6}, {0, 3}}},
         kNoClip,
         {"..#...", ".###..", "#####.", "#####.", ".###..", "..#..."}},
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
         {".....#", "......", "......", "......", "......", "#....."}},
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
        Painter painter(img);
        painter.FillPolygons(c.polygons, {1, 1, 1, 1}, c.clip);
        EXPECT_EQ(Coverage(img), c.expected);
    }
}

TEST(PainterPolygonTest, ARectangleAsAPolygonDrawsLikeFillRect) {
    const Rect r{0.6f, 0.4f, 3.1f, 4.7f};
    RgbaImage by_rect(8, 8, {0, 0, 0, 1}), by_polygon(8, 8, {0, 0, 0, 1});
    Painter(by_rect).FillRect(r, {0.2f, 0.6f, 1, 0.5f}, kNoClip);
    Painter(by_polygon)
        .FillPolygons(
            {{{r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}}},
            {0.2f, 0.6f, 1, 0.5f}, kNoClip);
    EXPECT_EQ(by_rect.pixels, by_polygon.pixels);
}

TEST(PainterPolygonTest, OverlapsAndSharedEdgesBlendEachPixelOnce) {
    // Half-transparent white over black: once gives 128, twice would give 191.
    const Color half{1, 1, 1, 0.5f};
    RgbaImage img(6, 6, {0, 0, 0, 1});
    Painter painter(img);
    painter.FillPolygons({{{0, 0}, {4, 0}, {4, 4}, {0, 4}},
                          {{2, 2}, {6, 2}, {6, 6}, {2, 6}},  // overlaps the first one
                          {{0, 0}, {4, 4}, {0, 4}}},         // shares its diagonal with nothing, lies inside
                         half, kNoClip);
    for (int row = 0; row < 6; ++row)
        for (int x = 0; x < 6; ++x) {
            const int y = 5 - row;
            const bool inside = (x < 4 && y < 4) || (x >= 2 && y >= 2);
            EXPECT_EQ(img.At(x, row)[0], inside ? 128 : 0) << x << "," << y;
        }

    // Two triangles that split a square along a diagonal leave no seam and no doubled line.
    RgbaImage split(6, 6, {0, 0, 0, 1});
    Painter(split).FillPolygons({{{0, 0}, {6, 0}, {6, 6}}, {{0, 0}, {6, 6}, {0, 6}}}, half, kNoClip);
    for (size_t i = 0; i < split.pixels.size(); i += 4) EXPECT_EQ(split.pixels[i], 128) << i / 4;
}

TEST(PainterPolygonTest, ARampColoursEveryKindOfDrawingAndNoneLeavesItAsItWas) {
    RgbaImage plain(4, 1, {0, 0, 0, 1}), ramped(4, 1, {0, 0, 0, 1});
    const std::uint8_t full = 255;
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
        p2.DrawMask(3, 1, {1, 1, 1, &full}, {1, 1, 1, 1}, kNoClip);
    }
    p2.FillRect({3, 0, 1, 1}, {0, 1, 0, 0.5f}, kNoClip);  // after the scope: not ramped
    // The last pixel: the glyph's blend, then half of plain green over it.
    const int expected[4][3] = {{223, 0, 32}, {159, 0, 96}, {96, 0, 159}, {16, 128, 112}};
    for (int x = 0; x < 4; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(plain.At(x, 0)[0], x < 3 ? 255 : 0);
        for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(ramped.At(x, 0)[ch], expected[x][ch], 1) << ch;
    }
}

TEST(PainterPolygonTest, ColoursThatAreNotNumbersDrawNothingOrZeroRatherThanGarbage) {
    // Infinite colours from a document times a zero texel or ramp end are not numbers.
    RgbaImage img(4, 1, {0.2f, 0.2f, 0.2f, 1});
    Painter painter(img);
    painter.FillRect({0, 0, 1, 1}, {1, 1, 1, kNaN}, kNoClip);
    {
        PainterTarget target(painter);
        DrawTarget::RampScope scope(target,
                                    ColorRamp{{0, 0, 4, 1}, {0, 0}, {1, 0}, {1, 1, 1, kInf}, {1, 1, 1, 1}});
        painter.FillPolygons({{{1, 0}, {2, 0}, {2, 1}, {1, 1}}}, {1, 1, 1, 1}, kNoClip);
    }
    RgbaImage black(1, 1, {0, 0, 0, 1});
    painter.DrawTexture({2, 0, 1, 1}, black, {0, 0, 1, 1}, {kInf, 1, 1, 1}, kNoClip);
    EXPECT_EQ(img.At(0, 0)[0], 51) << "an alpha that is not a number draws nothing";
    EXPECT_EQ(img.At(1, 0)[0], 51) << "nor does a ramp that makes one";
    EXPECT_EQ(img.At(2, 0)[0], 0) << "a channel that is not a number is 0";
    EXPECT_EQ(img.At(2, 0)[3], 255);
}

}  // namespace
}  // namespace hollin::engine::ui
