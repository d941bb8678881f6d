#pragma once
// What the UI draws on: the operations a graphic paints itself with, served by two backends that
// draw the same picture, the software painter (painter.h, for headless pictures and as the
// fallback) and the GPU renderer of the window (gpu_renderer.h). A graphic never knows which.
//
// The contracts of each operation are the software painter's (painter.h): screen pixels with y up,
// straight alpha, every operation clipped to a rectangle, a colour ramp that multiplies what is
// drawn while it is set, and a transform that maps what is drawn from a drawing space onto the
// screen while it is set (a rotated or mirrored graphic draws its upright rectangle through it). A new
// drawing operation is added here and in both backends; one made of others (nine slices of a
// texture) is written here once.

#include <optional>
#include <vector>

#include "engine/ui/painter.h"

namespace hollin::engine::ui {

struct DrawItem;

class DrawTarget {
  public:
    virtual ~DrawTarget() = default;

    virtual void FillRect(Rect rect, Color color, Rect clip) = 0;
    virtual void DrawTexture(Rect rect, const RgbaImage& texture, Rect uv, Color tint, Rect clip) = 0;
    virtual void DrawMask(int left, int top, const CoverageMask& mask, Color color, Rect clip) = 0;
    virtual void FillPolygons(const std::vector<Polygon>& polygons, Color color, Rect clip,
                              const RgbaImage* texture = nullptr, Rect texture_area = {}) = 0;
    /// The drawn area in screen pixels.
    virtual Rect Bounds() const = 0;
    virtual void SetRamp(std::optional<ColorRamp> ramp) = 0;
    virtual void SetTransform(std::optional<Affine2D> transform) = 0;

    /// Draws the texture into `rect` nine-sliced: its corners at their size in texture pixels (scaled
    /// down together when the rectangle is too small for them), its edges stretched along, its middle
    /// both ways (left out without `fill_center`), each part by DrawTexture. An empty border draws the
    /// whole texture once.
    void DrawSlicedTexture(Rect rect, const RgbaImage& texture, SliceBorder border, Color tint, Rect clip,
                           bool fill_center = true);

    /// Sets one of the target's settings for a scope and clears it at the end.
    template <class T, void (DrawTarget::*Set)(std::optional<T>)>
    class SettingScope {
      public:
        SettingScope(DrawTarget& target, std::optional<T> value) : target_(target) {
            (target_.*Set)(std::move(value));
        }
        ~SettingScope() { (target_.*Set)(std::nullopt); }
        SettingScope(const SettingScope&) = delete;
        SettingScope& operator=(const SettingScope&) = delete;

      private:
        DrawTarget& target_;
    };
    /// Sets a transform for a scope and clears it at the end.
    using TransformScope = SettingScope<Affine2D, &DrawTarget::SetTransform>;
    /// Sets a ramp for a scope and clears it at the end.
    using RampScope = SettingScope<ColorRamp, &DrawTarget::SetRamp>;
};

/// The software painter as a draw target. Holds the painter by reference.
class PainterTarget final : public DrawTarget {
  public:
    explicit PainterTarget(Painter& painter) : painter_(painter) {}
    void FillRect(Rect rect, Color color, Rect clip) override { painter_.FillRect(rect, color, clip); }
    void DrawTexture(Rect rect, const RgbaImage& texture, Rect uv, Color tint, Rect clip) override {
        painter_.DrawTexture(rect, texture, uv, tint, clip);
    }
    void DrawMask(int left, int top, const CoverageMask& mask, Color color, Rect clip) override {
        painter_.DrawMask(left, top, mask, color, clip);
    }
    void FillPolygons(const std::vector<Polygon>& polygons, Color color, Rect clip, const RgbaImage* texture,
                      Rect texture_area) override {
        painter_.FillPolygons(polygons, color, clip, texture, texture_area);
    }
    Rect Bounds() const override { return painter_.Bounds(); }
    void SetRamp(std::optional<ColorRamp> ramp) override { painter_.SetRamp(std::move(ramp)); }
    void SetTransform(std::optional<Affine2D> transform) override {
        painter_.SetTransform(std::move(transform));
    }

  private:
    Painter& painter_;
};

/// Draws a draw list (draw_list.h) on `target`, bottom first: the sprites that cameras see, then the
/// canvases' graphics, each rotated graphic through its placement's transform. Items that are hidden
/// or clipped away are skipped.
void PaintDrawList(DrawTarget& target, const std::vector<DrawItem>& list);

}  // namespace hollin::engine::ui
