#pragma once
// An RGBA image and the drawing operations the snapshot renderer needs: filled rectangles, scaled
// textures, coverage masks (glyphs) and polygons, blended over the image, each clipped to a
// rectangle. Coordinates are screen pixels with y up; row 0 of the image is the top. Pixel
// (x, y) covers [x, x+1) x [y, y+1).
//
// The painter composites with pixman (premultiplied alpha, its SIMD paths); polygons are rasterised
// by cairo into coverage masks, anti-aliased, the union of a call's polygons by the non-zero rule, so
// overlapping and touching shapes show no seams and no doubled edges. Rectangles, textures and
// masks drawn upright cover the pixels whose centres they contain (edges half-open: a centre on a left
// or bottom edge is inside, on a right or top edge outside), so UI boxes stay crisp; polygons and
// anything drawn through a transform have anti-aliased edges.
//
// A transform, while set, maps what is drawn (rectangles, textures, masks, polygons, the ramp) from a
// drawing space to the screen: a rotated graphic draws its upright rectangle through it. Clips stay
// in screen space. A colour ramp, while set, multiplies everything drawn by a two-colour blend that
// runs across an area; with none set, drawing is exactly as without the feature.
//
// The image's pixels are straight (not premultiplied) RGBA outside a painter's life; while a painter
// draws into an image that is not opaque, the image holds premultiplied pixels, made straight again
// when the painter ends. An image drawn from (a texture) is read as it was when it was first drawn
// from: a premultiplied copy is kept with it; one whose pixels change afterwards must call
// ForgetPaintCopy. Graphics draw through the DrawTarget interface (draw_target.h), which this painter
// serves headless and the GPU renderer in the window.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/base/math.h"
#include "engine/ui/affine.h"

namespace hollin::engine::ui {

class PaintCopy;

/// The painter's premultiplied copy of an image, kept with it; copies of an image do not share it.
class PaintCopyHolder {
  public:
    PaintCopyHolder() = default;
    PaintCopyHolder(const PaintCopyHolder&) {}
    PaintCopyHolder& operator=(const PaintCopyHolder&) {
        copy.reset();
        return *this;
    }
    PaintCopyHolder(PaintCopyHolder&&) noexcept = default;
    PaintCopyHolder& operator=(PaintCopyHolder&&) noexcept = default;
    mutable std::shared_ptr<const PaintCopy> copy;
};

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
    /// Drops the premultiplied copy kept for drawing from this image (after its pixels changed).
    void ForgetPaintCopy() const { paint_copy.copy.reset(); }

    PaintCopyHolder paint_copy;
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

/// The borders of a nine-sliced texture in texture pixels: they keep their size, the middle stretches.
struct SliceBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool empty() const { return !(left > 0) && !(bottom > 0) && !(right > 0) && !(top > 0); }
};

class Painter {
  public:
    explicit Painter(RgbaImage& target);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    /// Fills the rectangle with `color` (its alpha blends).
    void FillRect(Rect rect, Color color, Rect clip);
    /// Draws `uv` (fractions of the texture, y up) of the texture scaled into `rect`, bilinear (edges
    /// held), multiplied by `tint`.
    void DrawTexture(Rect rect, const RgbaImage& texture, Rect uv, Color tint, Rect clip);
    /// Blends `color` through the mask, whose top-left pixel lands at pixel (left, top - 1).
    void DrawMask(int left, int top, const CoverageMask& mask, Color color, Rect clip);
    /// Fills the union of polygons with `color`, or with a texture stretched over `texture_area`
    /// (bilinear, edges held) multiplied by `color`. A polygon with fewer than three corners or a corner
    /// that is not finite is left out; the others are filled by the non-zero rule, each wound the same
    /// way, so the union is filled once. An empty texture or texture area draws nothing.
    void FillPolygons(const std::vector<Polygon>& polygons, Color color, Rect clip,
                      const RgbaImage* texture = nullptr, Rect texture_area = {});

    /// The image's area on the screen.
    Rect Bounds() const {
        return {0, 0, static_cast<float>(target_.width), static_cast<float>(target_.height)};
    }
    RgbaImage& target() const { return target_; }

    /// Sets or clears the ramp that multiplies what is drawn (DrawTarget::RampScope sets one for a scope).
    void SetRamp(std::optional<ColorRamp> ramp) { ramp_ = std::move(ramp); }
    const std::optional<ColorRamp>& ramp() const { return ramp_; }
    /// Sets or clears the map from drawing space to the screen (DrawTarget::TransformScope sets one for
    /// a scope); an upright map (moving and scaling along the axes) is kept as such and costs nothing.
    void SetTransform(std::optional<Affine2D> transform) { transform_ = std::move(transform); }
    const std::optional<Affine2D>& transform() const { return transform_; }

  private:
    struct Backend;
    RgbaImage& target_;
    std::optional<ColorRamp> ramp_;
    std::optional<Affine2D> transform_;
    std::unique_ptr<Backend> backend_;
};

}  // namespace hollin::engine::ui
