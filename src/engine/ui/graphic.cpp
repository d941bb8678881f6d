/*
 * Turns a graphic's colour, effects and texture into draw calls on a DrawTarget. Paint lays the
 * enabled shadow and outline copies first and the graphic last, handing each pass to the
 * subclass's PaintShape with its own offset and colour. Image and RawImage work out a rectangle
 * and a part of the texture there, then draw decoded pixels or fill with plain colour. The pixels
 * come from a process-local cache keyed by instance id and filled on first use. Clearing that
 * cache frees the buffers and raises the epoch, so a pointer from DecodedTexture holds only until
 * the next clearing.
 */
#include "engine/ui/graphic.h"

#include <algorithm>
#include <map>

#include "engine/base/log.h"
#include "engine/base/process_local.h"
#include "engine/scene/component_types.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/gradient.h"
#include "engine/ui/png_codec.h"

namespace hollin::engine::ui {

namespace {
// One cache slot. Null `pixels` is a real result too: it records that decoding failed, so the
// texture is not decoded again.
struct DecodedEntry {
    Ref<Texture2D> texture;  // keeps the id from being reused while cached
    std::unique_ptr<RgbaImage> pixels;
};
std::map<int, DecodedEntry>& Decoded() {
    static ProcessLocal<std::map<int, DecodedEntry>> cache{ProcessState::Stage::Engine};
    return *cache;
}

Color Times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Rect Offset(Rect r, Vector2 o) {
    return {r.x + o.x, r.y + o.y, r.width, r.height};
}

/// The part of `rect` that shows a sprite of aspect w/h kept whole, centred.
Rect KeepAspect(Rect rect, float w, float h) {
    // Without positive sizes there is no aspect to keep and the divisions below could be by zero,
    // so the rectangle goes back unchanged.
    if (w <= 0 || h <= 0 || rect.width <= 0 || rect.height <= 0) return rect;
    const float aspect = w / h;
    // A rectangle wider than the sprite keeps its height and loses width at both sides: 200x100
    // with a square sprite becomes 100x100, moved right by 50. Otherwise the width stays and the
    // height shrinks in the same way.
    if (rect.width / rect.height > aspect) {
        const float nw = rect.height * aspect;
        return {rect.x + (rect.width - nw) / 2, rect.y, nw, rect.height};
    }
    const float nh = rect.width / aspect;
    return {rect.x, rect.y + (rect.height - nh) / 2, rect.width, nh};
}

void PaintTexture(DrawTarget& painter, Rect rect, const Texture2D* tex, Rect uv, Color color, Rect clip) {
    // A missing texture and one that cannot be decoded end alike, as a plain rectangle in `color`.
    const RgbaImage* pixels = tex ? DecodedTexture(*tex) : nullptr;
    if (pixels)
        painter.DrawTexture(rect, *pixels, uv, color, clip);
    else
        painter.FillRect(rect, color, clip);
}
}  // namespace

// The returned pointer survives later insertions, because the image sits behind a unique_ptr in a
// map whose nodes do not move.
const RgbaImage* DecodedTexture(const Texture2D& texture) {
    auto& cache = Decoded();
    auto it = cache.find(texture.InstanceId());
    if (it == cache.end()) {
        // Ref takes a non-const pointer, hence the cast; the texture is only read here.
        DecodedEntry e{Ref<Texture2D>(const_cast<Texture2D*>(&texture)), nullptr};
        try {
            e.pixels = std::make_unique<RgbaImage>(DecodePng(texture.data()));
        } catch (const PngError& err) {
            Log::Error(fmt::format("texture \"{}\" cannot be drawn: {}", texture.Name(), err.what()));
        }
        // Stored after a PngError as well, which is what keeps the error to one log line per
        // texture until the cache is cleared.
        it = cache.emplace(texture.InstanceId(), std::move(e)).first;
    }
    return it->second.pixels.get();
}

namespace {
std::uint64_t g_decoded_epoch = 0;
}

void ClearDecodedTextures() {
    // Emptying the map frees the pixels, so the epoch has to rise with it: a holder of old
    // pointers learns from the new number that they are gone.
    Decoded().clear();
    ++g_decoded_epoch;
}

std::uint64_t DecodedTexturesEpoch() {
    return g_decoded_epoch;
}

RectTransform* Graphic::rectTransform() const {
    return gameObject() ? gameObject()->rectTransform() : nullptr;
}

Canvas* Graphic::canvas() const {
    return gameObject() ? FindCanvas(*gameObject()) : nullptr;
}

Color Graphic::DrawnColor(float group_alpha) const {
    return Drawn(color, group_alpha);
}

Color Graphic::Drawn(Color base, float group_alpha) const {
    // The tint multiplies alpha as well as the colours. A tint alpha of 0.5 under a group alpha of
    // 0.5 leaves an opaque colour at 0.25.
    Color c = Times(base, render_tint_);
    c.a *= render_alpha_ * group_alpha;
    return c;
}

void Graphic::Paint(DrawTarget& painter, const PaintContext& ctx) const {
    const Color drawn = DrawnColor(ctx.alpha);
    const Gradient* gradient = nullptr;
    if (const SceneObject* o = gameObject()) {
        // The first enabled gradient wins; further ones on the object have no effect.
        for (const auto& g : o->GetComponents<Gradient>())
            if (g->enabled()) {
                gradient = g.get();
                break;
            }
        for (const auto& effect : o->GetComponents<Shadow>()) {
            if (!effect->enabled()) continue;
            Color c = effect->effectColor;
            // `drawn.a` already contains the group alpha, so the other case applies `ctx.alpha`
            // alone and neither counts it twice.
            c.a *= effect->useGraphicAlpha ? drawn.a : ctx.alpha;
            const Vector2 d = effect->effectDistance;
            // Outline derives from Shadow, so the loop meets both kinds and the cast tells them
            // apart.
            if (dynamic_cast<const Outline*>(effect.get())) {
                for (Vector2 o2 :
                     {Vector2{d.x, d.y}, Vector2{d.x, -d.y}, Vector2{-d.x, d.y}, Vector2{-d.x, -d.y}})
                    PaintShape(painter, ctx, o2, c);
            } else {
                PaintShape(painter, ctx, d, c);
            }
        }
    }
    if (!gradient) {
        PaintShape(painter, ctx, {}, drawn);
        return;
    }
    // Overwriting takes the colour's red, green and blue away and lets the ramp's stand in for them.
    const Color base = gradient->overwriteAllColor ? Color{1, 1, 1, color.a} : color;
    // The scope lasts until the function returns, so the ramp covers the graphic's own pass below
    // but not the effects painted above.
    DrawTarget::RampScope ramp(painter, gradient->RampFor(ctx.rect, painter.Bounds()));
    PaintShape(painter, ctx, {}, Drawn(base, ctx.alpha));
}

// ---- Image ----

void Image::SetNativeSize() {
    Ref<Texture2D> tex = sprite.get();
    if (RectTransform* r = rectTransform(); r && tex)
        r->SetSizeDelta({static_cast<float>(tex->width()), static_cast<float>(tex->height())});
}

float Image::preferredWidth() const {
    Ref<Texture2D> tex = sprite.get();
    return tex ? static_cast<float>(tex->width()) : 0;
}

float Image::preferredHeight() const {
    Ref<Texture2D> tex = sprite.get();
    return tex ? static_cast<float>(tex->height()) : 0;
}

void Image::PaintShape(DrawTarget& painter, const PaintContext& ctx, Vector2 offset, Color c) const {
    Ref<Texture2D> tex = sprite.get();
    Rect rect = Offset(ctx.rect, offset);
    // The aspect is settled before the fill is cut, so a partly filled image is a slice of the
    // fitted rectangle, not of the whole one.
    if (preserveAspect && tex)
        rect = KeepAspect(rect, static_cast<float>(tex->width()), static_cast<float>(tex->height()));
    Rect uv{0, 0, 1, 1};
    if (type == ImageType::Filled) {
        // Rectangle and texture part are cut by the same share, so the picture is uncovered rather
        // than squeezed. With 0.25 of a 200 wide rectangle from the far end, the strip is 50 wide,
        // starts 150 in, and shows the texture from 0.75 to 1.
        const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
        const bool from_far_end = fillOrigin == 1;
        if (fillMethod == FillMethod::Horizontal) {
            const float w = rect.width * amount;
            if (from_far_end) {
                rect.x += rect.width - w;
                uv.x = 1 - amount;
            }
            rect.width = w;
            uv.width = amount;
        } else {
            const float h = rect.height * amount;
            if (from_far_end) {
                rect.y += rect.height - h;
                uv.y = 1 - amount;
            }
            rect.height = h;
            uv.height = amount;
        }
    }
    if (type == ImageType::Sliced && tex && !sliceBorder.empty()) {
        // If the pixels cannot be decoded, control falls through to PaintTexture, which fills the
        // rectangle with the colour.
        if (const RgbaImage* pixels = DecodedTexture(*tex)) {
            painter.DrawSlicedTexture(rect, *pixels, sliceBorder, c, ctx.clip, fillCenter);
            return;
        }
    }
    PaintTexture(painter, rect, tex.get(), uv, c, ctx.clip);
}

Json ToFieldJson(const SliceBorder& b) {
    return Json::array({b.left, b.bottom, b.right, b.top});
}

void FromFieldJson(SliceBorder& border, const Json& j) {
    if (!j.is_array() || j.size() != 4)
        throw FieldError("a slice border is [left, bottom, right, top], not " + j.dump());
    // Sides are gathered here first, so a throw halfway leaves `border` as it was.
    float v[4];
    for (size_t i = 0; i < 4; ++i) {
        if (!j[i].is_number()) throw FieldError("a slice border's sides are numbers, not " + j[i].dump());
        const double d = j[i].get<double>();
        // Written as a negated range test so that NaN, which fails both comparisons, is refused
        // too.
        if (!(d >= 0 && d <= kMaxSliceBorder))
            throw FieldError("a slice border's side is 0.." +
                             std::to_string(static_cast<int>(kMaxSliceBorder)) + " pixels, not " +
                             j[i].dump());
        v[i] = static_cast<float>(d);
    }
    border = {v[0], v[1], v[2], v[3]};
}

// ---- RawImage ----

void RawImage::SetNativeSize() {
    Ref<Texture2D> tex = texture.get();
    // The natural size is that of the part shown: a texture 256 wide with a `uvRect` width of 0.5
    // gives 128.
    if (RectTransform* r = rectTransform(); r && tex)
        r->SetSizeDelta({tex->width() * uvRect.width, tex->height() * uvRect.height});
}

float RawImage::preferredWidth() const {
    Ref<Texture2D> tex = texture.get();
    return tex ? tex->width() * uvRect.width : 0;
}

float RawImage::preferredHeight() const {
    Ref<Texture2D> tex = texture.get();
    return tex ? tex->height() * uvRect.height : 0;
}

void RawImage::PaintShape(DrawTarget& painter, const PaintContext& ctx, Vector2 offset, Color c) const {
    Ref<Texture2D> tex = texture.get();
    PaintTexture(painter, Offset(ctx.rect, offset), tex.get(), uvRect, c, ctx.clip);
}

}  // namespace hollin::engine::ui
