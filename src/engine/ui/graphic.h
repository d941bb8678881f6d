#pragma once
// Graphics: the visible parts of a UI (images, raw images, text) and the shadow and outline effects
// (gradient.h has the gradient effect, ui_primitive.h the shapes).
//
// A graphic fills its rectangle: an image with its sprite (a whole texture) or plain colour, a raw
// image with a part of a texture, a text with glyphs. Its colour multiplies what it draws; a
// selectable's transition tint and a toggle's check state multiply on top (renderTint, renderAlpha)
// without touching `color`. A graphic with raycastTarget receives pointer input over its rectangle.
// Main thread only.

#include <cstdint>
#include <string>

#include "engine/base/asset.h"
#include "engine/base/json_types.h"
#include "engine/base/math.h"
#include "engine/bundles/asset_ref.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "engine/ui/draw_target.h"
#include "engine/ui/layout_interfaces.h"

namespace hollin::engine::ui {

class Canvas;

/// Where and how a graphic is drawn in a snapshot.
struct PaintContext {
    Rect rect;        // the graphic's rectangle on the screen, or upright in the drawing space when turned
    Rect clip;        // what masks above it leave visible, on the screen
    float alpha = 1;  // canvas groups
    /// Drawn through the target's transform (rotated or mirrored): `rect` is not on the screen's axes,
    /// so it cannot narrow `clip`.
    bool turned = false;
};

class Graphic : public Component, public ILayoutElement {
  public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    /// The nearest canvas above (or on) the object, or null.
    Canvas* canvas() const;

    /// A multiplier set by transitions (selectable states); white unless changed.
    Color renderTint() const { return render_tint_; }
    void SetRenderTint(Color c) { render_tint_ = c; }
    /// An alpha multiplier set by widgets (a toggle hides its check mark with 0).
    float renderAlpha() const { return render_alpha_; }
    void SetRenderAlpha(float a) { render_alpha_ = a; }

    /// The colour drawn: color x tint, alpha x renderAlpha x group alpha.
    Color DrawnColor(float group_alpha) const;

    /// Draws the graphic's shape in `color`, moved by `offset` pixels (shadows and outlines pass
    /// their own colour and offset).
    virtual void PaintShape(DrawTarget& painter, const PaintContext& ctx, Vector2 offset,
                            Color color) const = 0;
    /// Draws the effects on the object (shadows, outlines) and then the graphic, coloured by the
    /// object's gradient (gradient.h) if it has one.
    void Paint(DrawTarget& painter, const PaintContext& ctx) const;

  private:
    /// `base` x tint, alpha x renderAlpha x group alpha.
    Color Drawn(Color base, float group_alpha) const;

    Color render_tint_{1, 1, 1, 1};
    float render_alpha_ = 1;
};

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1 };

class Image : public Graphic {
  public:
    std::string TypeName() const override { return "Image"; }

    /// The sprite: a whole texture. Without one the image is a plain rectangle of its colour.
    AssetRef<Texture2D> sprite;
    /// Simple, Sliced and Filled are drawn as such; Tiled draws as Simple.
    ImageType type = ImageType::Simple;
    /// For Sliced: the sprite's borders in its pixels (left, bottom, right, top), which keep their size
    /// while the middle stretches; in templates [left, bottom, right, top]. All 0: drawn as Simple.
    SliceBorder sliceBorder;
    /// For Sliced: whether the middle is drawn.
    bool fillCenter = true;
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// 0 fills from the left (or bottom), 1 from the right (or top).
    int fillOrigin = 0;
    float fillAmount = 1;

    /// Sets the rectangle's size to the sprite's pixel size.
    void SetNativeSize();

    float preferredWidth() const override;
    float preferredHeight() const override;
    float minWidth() const override { return 0; }
    float minHeight() const override { return 0; }
    void PaintShape(DrawTarget& painter, const PaintContext& ctx, Vector2 offset, Color color) const override;
};

class RawImage : public Graphic {
  public:
    std::string TypeName() const override { return "RawImage"; }
    AssetRef<Texture2D> texture;
    /// The part of the texture shown, in fractions (x, y from the bottom-left, width, height).
    Rect uvRect{0, 0, 1, 1};

    void SetNativeSize();
    float preferredWidth() const override;
    float preferredHeight() const override;
    float minWidth() const override { return 0; }
    float minHeight() const override { return 0; }
    void PaintShape(DrawTarget& painter, const PaintContext& ctx, Vector2 offset, Color color) const override;
};

Json ToFieldJson(const SliceBorder& border);
/// Four numbers, each 0..kMaxSliceBorder pixels. Throws FieldError otherwise.
void FromFieldJson(SliceBorder& border, const Json& j);
inline constexpr float kMaxSliceBorder = 16384;

/// A copy of the graphic drawn beneath it, moved by effectDistance.
class Shadow : public Component {
  public:
    std::string TypeName() const override { return "Shadow"; }
    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1, -1};
    /// The effect's alpha is multiplied by the graphic's.
    bool useGraphicAlpha = true;
};

/// Four copies beneath the graphic, moved by (±x, ±y) of effectDistance.
class Outline : public Shadow {
  public:
    std::string TypeName() const override { return "Outline"; }
};

/// The decoded pixels of a texture, cached per texture; null (and logged once) when it cannot be
/// decoded.
const RgbaImage* DecodedTexture(const Texture2D& texture);
/// Forgets decoded textures (tests; between snapshots of long runs).
void ClearDecodedTextures();
/// Counts the clearings: a decoded texture stays at its address, unchanged, while this holds (what
/// the GPU renderer keys its uploaded textures by).
std::uint64_t DecodedTexturesEpoch();

}  // namespace hollin::engine::ui
