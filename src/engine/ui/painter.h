#pragma once
// An RGBA image and the few drawing operations the snapshot renderer needs: filled rectangles,
// scaled textures, coverage masks (glyphs) and convex polygons, blended over the image with straight
// alpha, each clipped to a rectangle. Coordinates are screen pixels with y up; row 0 of the image is
// the top. Pixel (x, y) covers [x, x+1) x [y, y+1); a shape covers the pixels whose centres it
// contains, edges half-open like a rectangle's: a centre on a left or bottom edge is inside, on a
// right or top edge outside.
//
// A colour ramp, while set, multiplies everything drawn by a two-colour blend that runs across an
// area; with none set, drawing is exactly as without the feature.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/base/math.h"

namespace hollin::engine::ui {

struct RgbaImage {
    int width = 0;
    int height = 0;
    /// width * height * 4 bytes, top row first.
    std::vector<std::uint8_t> pixels;

    RgbaImage() = default;
    RgbaImage(int w, int h, Color fill = {0, 0, 0, 0});
    /// The pixel whose top-left corner is column x, image row `row`.
    const std::uint8_t* At(int x, int row) const {
        return &pixels[(static_cast<size_t>(row) * width + x) * 4];
    }
    std::uint8_t* At(int x, int row) { return &pixels[(static_cast<size_t>(row) * width + x) * 4]; }
};

/// A polygon's corners in order (either winding), screen pixels.
using Polygon = std::vector<Vector2>;

/// A linear blend from `start` to `end` across `area`: `from` and `to` are points in fractions of the
/// area (0,0 its bottom-left corner, 1,1 its top-right); a pixel takes the colour of its centre's
/// projection onto the line from `from` to `to`, held at the ends beyond them.
struct ColorRamp {
    Rect area;
    Vector2 from{0, 0};
    Vector2 to{1, 0};
    Color start{1, 1, 1, 1};
    Color end{1, 1, 1, 1};

    /// The colour at a screen point.
    Color At(Vector2 screen) const;
};

/// A coverage mask: one byte (0..255) a pixel, top row first.
struct CoverageMask {
    int width = 0;
    int height = 0;
    int pitch = 0;
    const std::uint8_t* data = nullptr;
};

class Painter {
  public:
    explicit Painter(RgbaImage& target) : target_(target) {}

    /// Fills the rectangle with `color` (its alpha blends).
    void FillRect(Rect rect, Color color, Rect clip);
    /// Draws `uv` (fractions of the texture, y up) of the texture scaled into `rect`, bilinear,
    /// multiplied by `tint`.
    void DrawTexture(Rect rect, const RgbaImage& texture, Rect uv, Color tint, Rect clip);
    /// Blends `color` through the mask, whose top-left pixel lands at screen pixel (left, top - 1).
    void DrawMask(int left, int top, const CoverageMask& mask, Color color, Rect clip);
    /// Fills the union of convex polygons with `color`, or with a texture stretched over
    /// `texture_area` (bilinear, edges held) multiplied by `color`: a pixel that several of them cover
    /// is blended once. A polygon with fewer than three corners or a corner that is not finite draws
    /// nothing; a polygon that is not convex fills, on each row, from its leftmost to its rightmost
    /// edge. An empty texture or texture area draws nothing.
    void FillPolygons(const std::vector<Polygon>& polygons, Color color, Rect clip,
                      const RgbaImage* texture = nullptr, Rect texture_area = {});

    /// The image's area on the screen.
    Rect Bounds() const {
        return {0, 0, static_cast<float>(target_.width), static_cast<float>(target_.height)};
    }

    /// Sets or clears the ramp that multiplies what is drawn (DrawTarget::RampScope sets one for a scope).
    void SetRamp(std::optional<ColorRamp> ramp) { ramp_ = std::move(ramp); }

  private:
    /// The pixel columns [x0, x1) and screen rows [y0, y1) covered by `rect` within `clip` and the image.
    bool Span(Rect rect, Rect clip, int& x0, int& x1, int& y0, int& y1) const;
    void Blend(int x, int y, float r, float g, float b, float a);

    RgbaImage& target_;
    std::optional<ColorRamp> ramp_;
};

}  // namespace hollin::engine::ui
