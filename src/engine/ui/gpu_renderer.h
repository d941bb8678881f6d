#pragma once
// The window's draw target: the UI's draw list drawn by SDL's renderer, the same picture the software
// painter draws headless (the comparison tests hold the two within a stated tolerance).
//
// Everything is sent as triangles through SDL_RenderGeometry, batched while the texture and the clip
// stay the same: rectangles and convex polygons (fanned from their first corner) in vertex colours,
// textures uploaded once per decoded image and drawn with linear filtering, glyph coverage masks
// packed into one atlas texture and drawn with nearest sampling, so a glyph lands on the same pixels
// as in the painter. A colour ramp is applied per vertex: exact where a ramp runs across the shape it
// colours (a gradient over its graphic), approximate where its held ends fall inside a shape. A
// transform moves the vertices (so a rotated graphic's quads, glyphs and polygons turn with it). Clips
// are whole pixels (the pixels whose centres they contain, as in the painter).
//
// Where the two differ: overlapping polygons of one call blend twice where they overlap (the painter
// blends their union once), polygon edges are not anti-aliased (the painter's are), a polygon that is
// not convex is fanned rather than filled by the non-zero rule, and linear filtering of textures
// rounds differently. Uploaded textures are keyed by the decoded image's
// address while DecodedTexturesEpoch() holds (graphic.h); other images must stay unchanged at their
// address while the renderer lives.
//
// Main thread only (SDL's renderer is bound to the thread that made it). The SDL_Renderer is not
// owned and must outlive this object.

#include <memory>

#include "engine/ui/draw_target.h"

struct SDL_Renderer;

namespace hollin::engine::ui {

class GpuRenderer final : public DrawTarget {
  public:
    explicit GpuRenderer(SDL_Renderer* renderer);
    ~GpuRenderer() override;
    GpuRenderer(const GpuRenderer&) = delete;
    GpuRenderer& operator=(const GpuRenderer&) = delete;

    /// Starts a picture of width x height screen pixels on the renderer's current target, cleared to
    /// opaque black; everything drawn until EndFrame is moved by `offset` pixels (a shaken view).
    void BeginFrame(int width, int height, Vector2 offset = {});
    /// Sends what is batched to the renderer. Presenting is the window's business.
    void EndFrame();
    /// The picture drawn since BeginFrame (after EndFrame), row 0 the top. Throws std::runtime_error
    /// with SDL's reason when the renderer cannot read back.
    RgbaImage ReadPixels() const;

    void FillRect(Rect rect, Color color, Rect clip) override;
    void DrawTexture(Rect rect, const RgbaImage& texture, Rect uv, Color tint, Rect clip) override;
    void DrawMask(int left, int top, const CoverageMask& mask, Color color, Rect clip) override;
    void FillPolygons(const std::vector<Polygon>& polygons, Color color, Rect clip, const RgbaImage* texture,
                      Rect texture_area) override;
    Rect Bounds() const override;
    void SetRamp(std::optional<ColorRamp> ramp) override;
    void SetTransform(std::optional<Affine2D> transform) override;

    /// Textures and glyphs held on the GPU (tests of the caches' bounds).
    std::size_t CachedTextures() const;
    std::size_t CachedGlyphs() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace hollin::engine::ui
