/*
 * Turns draw calls into batched, coloured triangles for SDL. Each shape call works out its
 * whole-pixel clip first, then gets its texture (none, an uploaded image or the glyph atlas), then
 * selects the batch with Use, and last appends vertices and indices. Getting a texture may send
 * the batch or empty a cache, which is why it comes before Use and before any vertex of the new
 * shape. The image cache and the atlas outlive a frame, while the ramp, the transform and the
 * batch state are reset by BeginFrame.
 */
#include "engine/ui/gpu_renderer.h"

#include <SDL.h>

#include "engine/base/sdl_library.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/base/log.h"
#include "engine/ui/graphic.h"

namespace hollin::engine::ui {

namespace {

// The glyph atlas: one square texture, packed in shelves; when it is full it starts again empty.
constexpr int kAtlasSide = 2048;
// Free texels kept to the right of and below each glyph, so that neighbours in the atlas do not
// touch.
constexpr int kGlyphPadding = 1;
// Uploaded textures beyond either bound are all dropped and uploaded again as they are drawn.
constexpr std::size_t kMaxTextures = 1024;
// Four bytes a pixel: a 2048 x 2048 image takes 16 MiB, so 32 of them just fit and the 33rd
// empties the cache.
constexpr std::size_t kMaxTextureBytes = std::size_t{512} << 20;

// Maps 0..1 to a byte, rounding halves up: 0.5 gives 127.5 and so 128. Out-of-range values are
// clamped before the conversion, so the cast cannot wrap.
std::uint8_t Channel(float v) {
    if (!(v > 0)) return 0;  // NaN too
    if (v >= 1) return 255;
    return static_cast<std::uint8_t>(std::lround(v * 255.0f));
}

SDL_Color ToSdl(Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

// Multiplies alpha as well, so a ramp with a transparent end fades what it colours.
Color Times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

struct SdlTextureDeleter {
    void operator()(SDL_Texture* t) const { Sdl().SDL_DestroyTexture(t); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, SdlTextureDeleter>;

// The size is kept beside the texture to notice an image that changed size at the same address,
// and to subtract the right byte count when it is removed.
struct Uploaded {
    TexturePtr texture;
    int width = 0, height = 0;
};

// A glyph is known by its pixels, not by font, size or character, so equal bitmaps from different
// faces share one place in the atlas.
struct GlyphKey {
    int width, height;
    std::vector<std::uint8_t> coverage;  // width * height bytes, rows packed
    bool operator==(const GlyphKey&) const = default;
};

struct GlyphKeyHash {
    std::size_t operator()(const GlyphKey& k) const {
        const std::string_view bytes(reinterpret_cast<const char*>(k.coverage.data()), k.coverage.size());
        // The size is mixed in because the same 16 bytes may be a 2 x 8 or a 4 x 4 mask. A
        // collision does no harm, as the map then compares whole keys.
        return std::hash<std::string_view>{}(bytes) ^ (static_cast<std::size_t>(k.width) << 32) ^
               static_cast<std::size_t>(k.height);
    }
};

}  // namespace

struct GpuRenderer::Impl {
    SDL_Renderer* renderer;
    int width = 0, height = 0;
    Vector2 offset;
    std::optional<ColorRamp> ramp;
    std::optional<Affine2D> transform;

    // The batch: triangles that share a texture (null: plain colour) and a clip.
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    SDL_Texture* batch_texture = nullptr;
    SDL_Rect batch_clip{0, 0, 0, 0};

    // Keys are addresses and own nothing; an image is not read again once it is uploaded.
    std::unordered_map<const RgbaImage*, Uploaded> textures;
    std::size_t texture_bytes = 0;
    std::uint64_t textures_epoch = 0;

    TexturePtr atlas;
    std::unordered_map<GlyphKey, SDL_Rect, GlyphKeyHash> glyphs;
    int shelf_x = 0, shelf_y = 0, shelf_height = 0;
    // Set after one failed attempt, so the error is logged once and later masks are skipped
    // without asking SDL again.
    bool atlas_failed = false;

    explicit Impl(SDL_Renderer* r) : renderer(r) { textures_epoch = DecodedTexturesEpoch(); }

    /// The whole pixels a clip leaves visible, in the renderer's coordinates (y down); false when none.
    bool ClipRect(Rect clip, SDL_Rect& out) const {
        // The clip moves with the frame's offset, as the vertices do, but the transform is not
        // applied to it.
        const float cx0 = clip.x + offset.x, cx1 = clip.xMax() + offset.x;
        const float cy0 = clip.y + offset.y, cy1 = clip.yMax() + offset.y;
        // Finds the first pixel whose centre is at or past v: 10.3 gives ceil(9.8) = 10 and 20.7
        // gives ceil(20.2) = 21, so that clip covers pixels 10 to 20. Huge and infinite values are
        // answered before the cast to int, which could not hold them, and NaN gives 0.
        const auto edge = [](float v, int hi) {
            if (!(v > -1e8f)) return 0;
            if (!(v < 1e8f)) return hi;
            return std::clamp(static_cast<int>(std::ceil(v - 0.5f)), 0, hi);
        };
        const int x0 = edge(cx0, width), x1 = edge(cx1, width);
        const int r0 = edge(cy0, height), r1 = edge(cy1, height);
        if (x1 <= x0 || r1 <= r0) return false;
        // Rows are counted from the bottom until here. With a height of 600, rows 100 to 150
        // become y = 450 and h = 50.
        out = {x0, height - r1, x1 - x0, r1 - r0};
        return true;
    }

    void Flush() {
        if (indices.empty()) return;
        Sdl().SDL_RenderSetClipRect(renderer, &batch_clip);
        if (Sdl().SDL_RenderGeometry(renderer, batch_texture, vertices.data(),
                                     static_cast<int>(vertices.size()), indices.data(),
                                     static_cast<int>(indices.size())) != 0)
            Log::Error(fmt::format("the GPU renderer could not draw: {}", Sdl().SDL_GetError()));
        // The batch is emptied even when drawing failed, so a bad batch is logged once and not
        // sent again with the next one.
        vertices.clear();
        indices.clear();
    }

    /// Makes (texture, clip) the batch's state, sending the batch when it changes.
    void Use(SDL_Texture* texture, const SDL_Rect& clip) {
        if (texture == batch_texture && clip.x == batch_clip.x && clip.y == batch_clip.y &&
            clip.w == batch_clip.w && clip.h == batch_clip.h)
            return;
        // Must come before the two assignments, since Flush draws with the old texture and clip.
        Flush();
        batch_texture = texture;
        batch_clip = clip;
    }

    /// A vertex at screen point `p` (y up) in colour `c` (times the ramp there), at texture point (u, v).
    SDL_Vertex Vertex(Vector2 p, Color c, float u = 0, float v = 0) const {
        // The order matters: the ramp is read at the untransformed point, so a gradient turns with
        // its graphic, and the offset is added last, so it shifts the finished picture.
        if (ramp) c = Times(c, ramp->At(p));
        if (transform) p = transform->Apply(p);
        return {{p.x + offset.x, static_cast<float>(height) - (p.y + offset.y)}, ToSdl(c), {u, v}};
    }

    void Quad(Rect r, Color c, float u0, float v0, float u1, float v1) {
        // Indices are relative to the whole batch: with 4 vertices already there, the quad adds 4,
        // 5, 6 and 4, 6, 7. The corners go clockwise from the top left, and v0 belongs to the
        // upper edge.
        const int base = static_cast<int>(vertices.size());
        vertices.push_back(Vertex({r.x, r.yMax()}, c, u0, v0));
        vertices.push_back(Vertex({r.xMax(), r.yMax()}, c, u1, v0));
        vertices.push_back(Vertex({r.xMax(), r.y}, c, u1, v1));
        vertices.push_back(Vertex({r.x, r.y}, c, u0, v1));
        for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
    }

    SDL_Texture* Upload(const RgbaImage& image) {
        if (image.width <= 0 || image.height <= 0) return nullptr;
        // Checked before the lookup, because in a new epoch a known address may hold a different
        // image.
        if (DecodedTexturesEpoch() != textures_epoch) DropTextures();
        if (auto it = textures.find(&image); it != textures.end()) {
            if (it->second.width == image.width && it->second.height == image.height)
                return it->second.texture.get();
            // Batched triangles may still use the texture that is about to be destroyed.
            Flush();
            texture_bytes -= static_cast<std::size_t>(it->second.width) * it->second.height * 4;
            textures.erase(it);
        }
        const std::size_t bytes = static_cast<std::size_t>(image.width) * image.height * 4;
        // Makes room before creating the new texture. A single image above the byte bound is still
        // uploaded, into an emptied cache.
        if (textures.size() >= kMaxTextures || texture_bytes + bytes > kMaxTextureBytes) DropTextures();
        TexturePtr t(Sdl().SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                             image.width, image.height));
        if (!t || Sdl().SDL_UpdateTexture(t.get(), nullptr, image.pixels.data(), image.width * 4) != 0) {
            Log::Error(fmt::format("a {} x {} texture cannot be uploaded: {}", image.width, image.height,
                                   Sdl().SDL_GetError()));
            return nullptr;
        }
        Sdl().SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
        Sdl().SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
        SDL_Texture* raw = t.get();
        textures.emplace(&image, Uploaded{std::move(t), image.width, image.height});
        texture_bytes += bytes;
        return raw;
    }

    void DropTextures() {
        // Sends what still reads these textures before they are destroyed. Clearing batch_texture
        // then keeps Use from matching a later texture that gets the same address.
        Flush();
        batch_texture = nullptr;
        textures.clear();
        texture_bytes = 0;
        textures_epoch = DecodedTexturesEpoch();
    }

    bool MakeAtlas() {
        if (atlas) return true;
        if (atlas_failed) return false;
        atlas.reset(Sdl().SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                            kAtlasSide, kAtlasSide));
        if (!atlas) {
            atlas_failed = true;
            Log::Error(fmt::format("the glyph atlas cannot be made: {}", Sdl().SDL_GetError()));
            return false;
        }
        Sdl().SDL_SetTextureBlendMode(atlas.get(), SDL_BLENDMODE_BLEND);
        Sdl().SDL_SetTextureScaleMode(atlas.get(), SDL_ScaleModeNearest);
        return true;
    }

    /// The glyph's place in the atlas, packing it there first if needed; false when it cannot be.
    bool Glyph(const CoverageMask& mask, SDL_Rect& out) {
        // A side of 2047 plus the padding just fills the 2048 texels, so any mask that passes fits
        // an empty atlas, and one restart is enough.
        if (mask.width > kAtlasSide - kGlyphPadding || mask.height > kAtlasSide - kGlyphPadding) return false;
        if (!MakeAtlas()) return false;
        GlyphKey key{mask.width, mask.height, {}};
        key.coverage.resize(static_cast<std::size_t>(mask.width) * mask.height);
        // Rows are copied one by one because pitch may differ from width; bytes outside the mask
        // must not get into the key.
        for (int row = 0; row < mask.height; ++row)
            std::memcpy(&key.coverage[static_cast<std::size_t>(row) * mask.width],
                        mask.data + static_cast<std::ptrdiff_t>(row) * mask.pitch, mask.width);
        if (auto it = glyphs.find(key); it != glyphs.end()) {
            out = it->second;
            return true;
        }
        // Opens a new shelf below the tallest glyph of this one: at shelf_x 2040 a mask 10 wide
        // would need 2051 texels.
        if (shelf_x + mask.width + kGlyphPadding > kAtlasSide) {
            shelf_x = 0;
            shelf_y += shelf_height;
            shelf_height = 0;
        }
        if (shelf_y + mask.height + kGlyphPadding > kAtlasSide) {
            // Full: start again. What is batched still reads the old glyphs, so it goes first.
            Flush();
            glyphs.clear();
            shelf_x = shelf_y = shelf_height = 0;
        }
        const SDL_Rect place{shelf_x, shelf_y, mask.width, mask.height};
        // White with the coverage as alpha, so the vertex colour alone gives the glyph its colour.
        std::vector<std::uint8_t> rgba(key.coverage.size() * 4);
        for (std::size_t i = 0; i < key.coverage.size(); ++i) {
            rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
            rgba[i * 4 + 3] = key.coverage[i];
        }
        // The shelf advances only after a successful upload, so a failure uses up no space and the
        // glyph is tried again when next drawn.
        if (Sdl().SDL_UpdateTexture(atlas.get(), &place, rgba.data(), mask.width * 4) != 0) {
            Log::Error(fmt::format("a glyph cannot be uploaded: {}", Sdl().SDL_GetError()));
            return false;
        }
        shelf_x += mask.width + kGlyphPadding;
        shelf_height = std::max(shelf_height, mask.height + kGlyphPadding);
        glyphs.emplace(std::move(key), place);
        out = place;
        return true;
    }
};

// Makes nothing on the GPU yet; the atlas is created with the first mask and textures as they are
// drawn.
GpuRenderer::GpuRenderer(SDL_Renderer* renderer) : impl_(std::make_unique<Impl>(renderer)) {}

// Defined here because the unique_ptr needs the complete Impl to delete it.
GpuRenderer::~GpuRenderer() = default;

void GpuRenderer::BeginFrame(int width, int height, Vector2 offset) {
    Impl& m = *impl_;
    m.width = width;
    m.height = height;
    m.offset = offset;
    m.ramp.reset();
    m.transform.reset();
    Sdl().SDL_RenderSetClipRect(m.renderer, nullptr);
    Sdl().SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_NONE);
    Sdl().SDL_SetRenderDrawColor(m.renderer, 0, 0, 0, 255);
    Sdl().SDL_RenderClear(m.renderer);
    // Plain-colour triangles blend by the renderer's draw mode.
    Sdl().SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_BLEND);
    // Resets the batch state without sending anything, so the previous picture has to be closed
    // with EndFrame. ClipRect does not yield an empty rectangle, so the first Use of a frame
    // differs from this clip and sets its own.
    m.batch_texture = nullptr;
    m.batch_clip = {0, 0, 0, 0};
}

void GpuRenderer::EndFrame() {
    impl_->Flush();
    // Takes the last batch's clip off, so it does not cut what is drawn on the renderer
    // afterwards.
    Sdl().SDL_RenderSetClipRect(impl_->renderer, nullptr);
}

RgbaImage GpuRenderer::ReadPixels() const {
    // The buffer has the size given to BeginFrame, while the null rectangle asks for the
    // renderer's whole viewport, so the two must agree.
    RgbaImage image(impl_->width, impl_->height);
    if (Sdl().SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(),
                                   impl_->width * 4) != 0)
        throw std::runtime_error(std::string("the window's pixels cannot be read: ") + Sdl().SDL_GetError());
    return image;
}

void GpuRenderer::FillRect(Rect rect, Color color, Rect clip) {
    Impl& m = *impl_;
    SDL_Rect c;
    // Written as negated comparisons so that a NaN size is rejected too.
    if (!(rect.width > 0) || !(rect.height > 0) || !Finite({rect.x, rect.y}) || !m.ClipRect(clip, c)) return;
    m.Use(nullptr, c);
    m.Quad(rect, color, 0, 0, 0, 0);
}

void GpuRenderer::DrawTexture(Rect rect, const RgbaImage& texture, Rect uv, Color tint, Rect clip) {
    Impl& m = *impl_;
    SDL_Rect c;
    if (!(rect.width > 0) || !(rect.height > 0) || !Finite({rect.x, rect.y}) || !m.ClipRect(clip, c)) return;
    // Comes before Use, since an upload may drop the texture cache and with it the current batch
    // texture.
    SDL_Texture* t = m.Upload(texture);
    if (!t) return;
    m.Use(t, c);
    // uv runs up from the texture's bottom; the renderer's texture coordinates run down from its top.
    m.Quad(rect, tint, uv.x, 1 - uv.yMax(), uv.xMax(), 1 - uv.y);
}

void GpuRenderer::DrawMask(int left, int top, const CoverageMask& mask, Color color, Rect clip) {
    Impl& m = *impl_;
    SDL_Rect c, place;
    if (mask.width <= 0 || mask.height <= 0 || !mask.data || !m.ClipRect(clip, c)) return;
    // May restart the atlas, which sends the batch first; this quad is added afterwards and so
    // reads the new contents.
    if (!m.Glyph(mask, place)) return;
    m.Use(m.atlas.get(), c);
    const float side = kAtlasSide;
    // The mask's top row is screen row top - 1, so its rectangle spans rows top - height .. top.
    const Rect r{static_cast<float>(left), static_cast<float>(top - mask.height),
                 static_cast<float>(mask.width), static_cast<float>(mask.height)};
    // Texel edges become fractions of the atlas: x = 512 with w = 16 gives 0.25 to 0.2578125.
    m.Quad(r, color, place.x / side, place.y / side, (place.x + place.w) / side, (place.y + place.h) / side);
}

void GpuRenderer::FillPolygons(const std::vector<Polygon>& polygons, Color color, Rect clip,
                               const RgbaImage* texture, Rect texture_area) {
    Impl& m = *impl_;
    SDL_Rect c;
    if (!m.ClipRect(clip, c)) return;
    SDL_Texture* t = nullptr;
    if (texture) {
        if (texture->width <= 0 || texture->height <= 0 || !(texture_area.width > 0) ||
            !(texture_area.height > 0))
            return;
        t = m.Upload(*texture);
        if (!t) return;
    }
    for (const Polygon& p : polygons) {
        // One non-finite corner drops the whole polygon; the others of the call are still drawn.
        if (p.size() < 3 || !std::all_of(p.begin(), p.end(), Finite)) continue;
        m.Use(t, c);
        const int base = static_cast<int>(m.vertices.size());
        for (const Vector2 corner : p) {
            // Places the corner within texture_area: with x = 100 and width = 200, a corner at 150
            // gets u = 0.25. v is flipped because the area's y runs up.
            const float u = t ? (corner.x - texture_area.x) / texture_area.width : 0;
            const float v = t ? 1 - (corner.y - texture_area.y) / texture_area.height : 0;
            m.vertices.push_back(m.Vertex(corner, color, u, v));
        }
        // Five corners give the triangles 0 1 2, 0 2 3 and 0 3 4.
        for (int i = 1; i + 1 < static_cast<int>(p.size()); ++i)
            for (int k : {0, i, i + 1}) m.indices.push_back(base + k);
    }
}

Rect GpuRenderer::Bounds() const {
    return {0, 0, static_cast<float>(impl_->width), static_cast<float>(impl_->height)};
}

// Needs no Flush: colours are worked out as vertices are made, so batched shapes keep the ramp
// they were drawn with.
void GpuRenderer::SetRamp(std::optional<ColorRamp> ramp) {
    impl_->ramp = std::move(ramp);
}

// Like the ramp, it affects only vertices made from now on.
void GpuRenderer::SetTransform(std::optional<Affine2D> transform) {
    impl_->transform = std::move(transform);
}

std::size_t GpuRenderer::CachedTextures() const {
    return impl_->textures.size();
}

// Falls back to zero when a full atlas starts again, so it is not a count of all glyphs drawn so
// far.
std::size_t GpuRenderer::CachedGlyphs() const {
    return impl_->glyphs.size();
}

}  // namespace hollin::engine::ui
