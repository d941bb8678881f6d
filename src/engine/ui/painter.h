#pragma once
// An RGBA image and the few drawing operations the snapshot renderer needs: filled rectangles,
// scaled textures and coverage masks (glyphs), blended over the image with straight alpha, each
// clipped to a rectangle. Coordinates are screen pixels with y up; row 0 of the image is the top.
// Pixel (x, y) covers [x, x+1) x [y, y+1); a shape covers the pixels whose centres it contains.

#include <cstdint>
#include <vector>

#include "engine/math.h"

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

  private:
    /// The pixel columns [x0, x1) and screen rows [y0, y1) covered by `rect` within `clip` and the image.
    bool Span(Rect rect, Rect clip, int& x0, int& x1, int& y0, int& y1) const;
    void Blend(int x, int y, float r, float g, float b, float a);

    RgbaImage& target_;
};

}  // namespace hollin::engine::ui
