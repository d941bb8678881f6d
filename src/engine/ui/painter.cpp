#include "engine/ui/painter.h"

#include <cairo.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace hollin::engine::ui {

namespace {

struct PixmanUnref {
    void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using PixmanImage = std::unique_ptr<pixman_image_t, PixmanUnref>;

struct CairoSurfaceDestroy {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};

/// A channel within 0..1; a value that is not a number (infinite colours times zero) is 0.
float Unit(float v) {
    return v > 0 ? (v < 1 ? v : 1.0f) : 0.0f;
}

std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(Unit(v) * 255.0f + 0.5f);
}

/// pixman's colours are 16 bits a channel, which it takes to 8 bits by dropping the low byte: each
/// channel is rounded to 8 bits first, so a colour draws as its nearest byte.
std::uint16_t Channel16(float v) {
    return static_cast<std::uint16_t>(ToByte(v) * 257);
}

/// How pixman is told our pixels are laid out. They are bytes R, G, B, A (RgbaImage), which is
/// a8b8g8r8; but pixman's fast paths (solid fills, bilinear scaling) are written for a8r8g8b8, which
/// has red and blue the other way round. Every image the painter hands pixman (target, textures,
/// scratch) is called a8r8g8b8, so each byte still blends with the byte at the same place, and the
/// colours the painter makes (solids, tints, ramps) swap red and blue to match: pixman's "blue" is
/// our red.
constexpr pixman_format_code_t kPixelFormat = PIXMAN_a8r8g8b8;

/// A colour for a solid fill: premultiplied, red and blue swapped (kPixelFormat).
pixman_color_t Premultiplied(Color c) {
    const float a = Unit(c.a);
    return {Channel16(Unit(c.b) * a), Channel16(Unit(c.g) * a), Channel16(Unit(c.r) * a), Channel16(a)};
}

/// A gradient stop's colour: straight (pixman premultiplies after blending), red and blue swapped.
pixman_color_t Straight(Color c) {
    return {Channel16(c.b), Channel16(c.g), Channel16(c.r), Channel16(c.a)};
}

bool IsWhite(Color c) {
    return c.r >= 1 && c.g >= 1 && c.b >= 1 && c.a >= 1;
}

/// Pixels of the image, rows counted from the top: [x0, x1) x [y0, y1).
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    Box Intersect(const Box& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
};

/// The pixels [i0, i1) of 0..limit whose centres (i + 0.5) lie in [lo, hi); empty when there are none.
/// Bounds far outside the image (or not numbers) never reach an integer conversion.
void PixelRange(float lo, float hi, int limit, int& i0, int& i1) {
    i0 = i1 = 0;
    if (!(lo < hi)) return;
    const float bound = static_cast<float>(limit) + 1;
    i0 = std::max(0, static_cast<int>(std::ceil(std::clamp(lo, -1.0f, bound) - 0.5f)));
    i1 = std::min(limit, static_cast<int>(std::ceil(std::clamp(hi, -1.0f, bound) - 0.5f)));
}

/// The pixels whose centres a screen rectangle holds, as an image box.
Box CentreBox(Rect r, int width, int height) {
    int x0, x1, y0, y1;
    PixelRange(r.xMin(), r.xMax(), width, x0, x1);
    PixelRange(r.yMin(), r.yMax(), height, y0, y1);
    return {x0, height - y1, x1, height - y0};
}

/// The pixels a screen area touches at all (for anti-aliased edges), as an image box.
Box TouchedBox(float left, float bottom, float right, float top, int width, int height) {
    if (!(left <= right) || !(bottom <= top)) return {};
    const float w = static_cast<float>(width) + 1, h = static_cast<float>(height) + 1;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::clamp(left, -1.0f, w))));
    const int x1 = std::min(width, static_cast<int>(std::ceil(std::clamp(right, -1.0f, w))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::clamp(bottom, -1.0f, h))));
    const int y1 = std::min(height, static_cast<int>(std::ceil(std::clamp(top, -1.0f, h))));
    return {x0, height - y1, x1, height - y0};
}

bool Finite(Vector2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

/// Sets a map from destination image coordinates to an image's own on it; false when pixman cannot
/// hold it (too large for its fixed point).
bool SetMap(pixman_image_t* image, const Affine2D& m) {
    pixman_f_transform_t f;
    f.m[0][0] = m.a;
    f.m[0][1] = m.c;
    f.m[0][2] = m.e;
    f.m[1][0] = m.b;
    f.m[1][1] = m.d;
    f.m[1][2] = m.f;
    f.m[2][0] = 0;
    f.m[2][1] = 0;
    f.m[2][2] = 1;
    pixman_transform_t t;
    if (!pixman_transform_from_pixman_f_transform(&t, &f)) return false;
    return pixman_image_set_transform(image, &t) != 0;
}

/// What multiplies into a drawing: an image sampled at destination pixel (X, Y) at its own pixel
/// (X - x, Y - y), or through its map when it has one.
struct Factor {
    pixman_image_t* image = nullptr;
    int x = 0, y = 0;
};

PixmanImage Solid(Color c) {
    const pixman_color_t p = Premultiplied(c);
    return PixmanImage(pixman_image_create_solid_fill(&p));
}

}  // namespace

// ---- Premultiplied copies of images drawn from ----

class PaintCopy {
  public:
    explicit PaintCopy(const RgbaImage& image) : width_(image.width), height_(image.height) {
        const size_t n = static_cast<size_t>(width_) * height_;
        pixels_.resize(n);
        const std::uint8_t* in = image.pixels.data();
        auto* out = reinterpret_cast<std::uint8_t*>(pixels_.data());
        for (size_t i = 0; i < n * 4; i += 4) {
            const unsigned a = in[i + 3];
            out[i + 3] = static_cast<std::uint8_t>(a);
            for (int k = 0; k < 3; ++k) out[i + k] = static_cast<std::uint8_t>((in[i + k] * a + 127) / 255);
        }
        image_.reset(pixman_image_create_bits(kPixelFormat, width_, height_, pixels_.data(), width_ * 4));
    }
    pixman_image_t* image() const { return image_.get(); }
    int width() const { return width_; }
    int height() const { return height_; }

    static std::shared_ptr<const PaintCopy> Of(const RgbaImage& image) {
        std::shared_ptr<const PaintCopy>& copy = image.paint_copy.copy;
        if (!copy || copy->width_ != image.width || copy->height_ != image.height)
            copy = std::make_shared<const PaintCopy>(image);
        return copy;
    }

  private:
    int width_, height_;
    std::vector<std::uint32_t> pixels_;
    PixmanImage image_;
};

// ---- The painter ----

struct Painter::Backend {
    PixmanImage target;
    /// Whether the target's pixels were made premultiplied (it was not opaque), to be made straight again.
    bool premultiplied = false;
};

namespace {

bool Opaque(const RgbaImage& image) {
    const std::uint8_t* p = image.pixels.data();
    std::uint8_t all = 0xFF;
    for (size_t i = 3; i < image.pixels.size(); i += 4) all &= p[i];
    return all == 0xFF;
}

void Premultiply(RgbaImage& image) {
    std::uint8_t* p = image.pixels.data();
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        const unsigned a = p[i + 3];
        for (int k = 0; k < 3; ++k) p[i + k] = static_cast<std::uint8_t>((p[i + k] * a + 127) / 255);
    }
}

void Unpremultiply(RgbaImage& image) {
    std::uint8_t* p = image.pixels.data();
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        const unsigned a = p[i + 3];
        if (a == 255) continue;
        for (int k = 0; k < 3; ++k)
            p[i + k] = a == 0 ? 0 : static_cast<std::uint8_t>(std::min(255u, (p[i + k] * 255u + a / 2) / a));
    }
}

/// The destination image coordinates (x right, y down from the top row) of a screen point.
Affine2D ImageToScreen(int height) {
    return {1, 0, 0, -1, 0, static_cast<double>(height)};
}

/// What a drawing composites: a source, the colours that multiply it (a tint, the ramp: each
/// multiplies the source's channels and its alpha), and the coverage that says how much of each pixel
/// it covers.
struct Drawing {
    Factor source;
    std::vector<Factor> multipliers;
    std::optional<Factor> coverage;
};

/// Composites a drawing into `dst` over `box` by OVER. Multipliers are applied to the source first,
/// into a scratch image: as pixman's mask they would act as a coverage per channel, letting the
/// destination show through where a colour is dark.
void Compose(pixman_image_t* dst, Drawing d, const Box& box) {
    if (box.empty()) return;
    PixmanImage scratch[2];
    std::vector<std::uint32_t> bits[2];
    for (size_t i = 0; i < d.multipliers.size(); ++i) {
        const Factor& m = d.multipliers[i];
        const size_t k = i % 2;
        bits[k].assign(static_cast<size_t>(box.width()) * box.height(), 0);
        scratch[k].reset(pixman_image_create_bits(kPixelFormat, box.width(), box.height(), bits[k].data(),
                                                  box.width() * 4));
        pixman_image_composite32(PIXMAN_OP_SRC, d.source.image, m.image, scratch[k].get(),
                                 box.x0 - d.source.x, box.y0 - d.source.y, box.x0 - m.x, box.y0 - m.y, 0, 0,
                                 box.width(), box.height());
        d.source = {scratch[k].get(), box.x0, box.y0};
    }
    const Factor* mask = d.coverage ? &*d.coverage : nullptr;
    pixman_image_composite32(PIXMAN_OP_OVER, d.source.image, mask ? mask->image : nullptr, dst,
                             box.x0 - d.source.x, box.y0 - d.source.y, mask ? box.x0 - mask->x : 0,
                             mask ? box.y0 - mask->y : 0, box.x0, box.y0, box.width(), box.height());
}

/// The ramp as a gradient over destination image coordinates, through the drawing transform. It is
/// laid out in the area's fractions (scaled by kFractionScale for pixman's fixed point), as the
/// ramp is defined, and mapped from the image to them.
PixmanImage RampImage(const ColorRamp& ramp, const std::optional<Affine2D>& transform, int height) {
    constexpr double kFractionScale = 1024;
    const Rect& area = ramp.area;
    const double sx = area.width > 0 ? kFractionScale / area.width : 0;
    const double sy = area.height > 0 ? kFractionScale / area.height : 0;
    const Affine2D fractions{sx, 0, 0, sy, -sx * area.x, -sy * area.y};
    const std::optional<Affine2D> drawing = transform ? transform->Inverse() : Affine2D{};
    Color end = ramp.end;
    pixman_point_fixed_t p1{pixman_double_to_fixed(ramp.from.x * kFractionScale),
                            pixman_double_to_fixed(ramp.from.y * kFractionScale)};
    pixman_point_fixed_t p2{pixman_double_to_fixed(ramp.to.x * kFractionScale),
                            pixman_double_to_fixed(ramp.to.y * kFractionScale)};
    const bool along = Finite(ramp.from) && Finite(ramp.to) && std::abs(ramp.from.x) < 16 &&
                       std::abs(ramp.from.y) < 16 && std::abs(ramp.to.x) < 16 && std::abs(ramp.to.y) < 16 &&
                       (p1.x != p2.x || p1.y != p2.y);
    if (!along) {
        // No direction to blend along: everything takes the start colour.
        p1 = {0, 0};
        p2 = {pixman_int_to_fixed(1), 0};
        end = ramp.start;
    }
    const pixman_gradient_stop_t stops[2] = {{0, Straight(ramp.start)},
                                             {pixman_int_to_fixed(1), Straight(end)}};
    PixmanImage g(pixman_image_create_linear_gradient(&p1, &p2, stops, 2));
    pixman_image_set_repeat(g.get(), PIXMAN_REPEAT_PAD);
    pixman_image_set_component_alpha(g.get(), 1);
    if (!drawing || !SetMap(g.get(), fractions * *drawing * ImageToScreen(height))) {
        // A transform that flattens the plane or a map too large for pixman: the start colour holds.
        g = Solid(ramp.start);
        pixman_image_set_component_alpha(g.get(), 1);
    }
    return g;
}

/// The part of a polygon (screen points) within [x0, x1] x [y0, y1]: far corners (even 1e30) come
/// within reach of cairo's fixed point, and what is cut away lay outside anyway.
Polygon ClipToArea(const Polygon& polygon, double x0, double y0, double x1, double y1) {
    std::vector<std::pair<double, double>> points;
    points.reserve(polygon.size());
    for (Vector2 p : polygon) points.emplace_back(p.x, p.y);
    // One side of the area at a time: keep what is inside, add where edges cross it.
    auto cut = [&](auto inside, auto cross) {
        std::vector<std::pair<double, double>> kept;
        for (size_t i = 0; i < points.size(); ++i) {
            const auto a = points[i], b = points[(i + 1) % points.size()];
            const bool ia = inside(a), ib = inside(b);
            if (ia) kept.push_back(a);
            if (ia != ib) kept.push_back(cross(a, b));
        }
        points = std::move(kept);
    };
    auto at_x = [](double x) {
        return [x](std::pair<double, double> a, std::pair<double, double> b) {
            const double t = (x - a.first) / (b.first - a.first);
            return std::make_pair(x, a.second + t * (b.second - a.second));
        };
    };
    auto at_y = [](double y) {
        return [y](std::pair<double, double> a, std::pair<double, double> b) {
            const double t = (y - a.second) / (b.second - a.second);
            return std::make_pair(a.first + t * (b.first - a.first), y);
        };
    };
    cut([&](auto p) { return p.first >= x0; }, at_x(x0));
    cut([&](auto p) { return p.first <= x1; }, at_x(x1));
    cut([&](auto p) { return p.second >= y0; }, at_y(y0));
    cut([&](auto p) { return p.second <= y1; }, at_y(y1));
    Polygon out;
    out.reserve(points.size());
    for (auto [x, y] : points) out.push_back({static_cast<float>(x), static_cast<float>(y)});
    return out;
}

/// The anti-aliased coverage of polygons (screen points) over `box`: one byte a pixel, the union by
/// the non-zero rule. Owns the surface its pixels live in.
class Coverage {
  public:
    Coverage(const std::vector<const Polygon*>& polygons, const Box& box, int height) {
        surface_.reset(cairo_image_surface_create(CAIRO_FORMAT_A8, box.width(), box.height()));
        cairo_t* cr = cairo_create(surface_.get());
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
        for (const Polygon* polygon : polygons) {
            // Every polygon wound the same way, so that where they overlap the winding adds up.
            double area = 0;
            for (size_t i = 0; i < polygon->size(); ++i) {
                const Vector2 p = (*polygon)[i], q = (*polygon)[(i + 1) % polygon->size()];
                area += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
            }
            const size_t n = polygon->size();
            for (size_t k = 0; k < n; ++k) {
                const Vector2 p = (*polygon)[area >= 0 ? k : n - 1 - k];
                const double x = p.x - box.x0, y = (height - static_cast<double>(p.y)) - box.y0;
                if (k == 0)
                    cairo_move_to(cr, x, y);
                else
                    cairo_line_to(cr, x, y);
            }
            cairo_close_path(cr);
        }
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        cairo_fill(cr);
        cairo_destroy(cr);
        cairo_surface_flush(surface_.get());
        image_.reset(pixman_image_create_bits(
            PIXMAN_a8, box.width(), box.height(),
            reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface_.get())),
            cairo_image_surface_get_stride(surface_.get())));
    }
    pixman_image_t* image() const { return image_.get(); }

  private:
    std::unique_ptr<cairo_surface_t, CairoSurfaceDestroy> surface_;
    PixmanImage image_;
};

/// The screen points of a rectangle in drawing space, through a transform.
Polygon Corners(Rect r, const Affine2D& t) {
    return {t.Apply({r.xMin(), r.yMin()}), t.Apply({r.xMin(), r.yMax()}), t.Apply({r.xMax(), r.yMax()}),
            t.Apply({r.xMax(), r.yMin()})};
}

/// A rectangle moved and scaled by an upright transform.
Rect Mapped(Rect r, const Affine2D& t) {
    const Vector2 a = t.Apply({r.xMin(), r.yMin()}), b = t.Apply({r.xMax(), r.yMax()});
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

/// The map from destination image coordinates to the texture's pixels (rows down) for `uv` of the
/// texture stretched over `area` in drawing space.
Affine2D TextureMap(Rect area, Rect uv, int tw, int th, const Affine2D& drawing_from_image) {
    // Drawing point -> texture pixel: u = uv.x + uv.w (x - area.x) / area.w, v likewise, rows from the top.
    const double su = tw * static_cast<double>(uv.width) / area.width;
    const double sv = th * static_cast<double>(uv.height) / area.height;
    const Affine2D tex{
        su, 0, 0, -sv, tw * static_cast<double>(uv.x) - su * area.x, th * (1.0 - uv.y) + sv * area.y};
    return tex * drawing_from_image;
}

/// Whether an image has pixels to draw from: a size, and as many bytes as it says.
bool HasPixels(const RgbaImage& image) {
    return image.width > 0 && image.height > 0 &&
           image.pixels.size() == static_cast<size_t>(image.width) * image.height * 4;
}

/// A source image of its own over a texture's premultiplied copy (which must outlive it), sampled
/// bilinear through `map` with its edges held: its map and filter belong to one draw. Null when pixman
/// cannot hold the map.
PixmanImage TextureSource(const PaintCopy& copy, const Affine2D& map) {
    PixmanImage source(pixman_image_create_bits(kPixelFormat, copy.width(), copy.height(),
                                                pixman_image_get_data(copy.image()), copy.width() * 4));
    if (!SetMap(source.get(), map)) return {};
    pixman_image_set_filter(source.get(), PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(source.get(), PIXMAN_REPEAT_PAD);
    return source;
}

/// Composites a drawing (Compose), multiplied last by the ramp when there is one.
void ComposeRamped(pixman_image_t* dst, Drawing d, const Box& box, const std::optional<ColorRamp>& ramp,
                   const std::optional<Affine2D>& transform, int height) {
    PixmanImage ramp_image;
    if (ramp) {
        ramp_image = RampImage(*ramp, transform, height);
        d.multipliers.push_back({ramp_image.get()});
    }
    Compose(dst, std::move(d), box);
}

}  // namespace

Painter::Painter(RgbaImage& target) : target_(target), backend_(std::make_unique<Backend>()) {
    target_.ForgetPaintCopy();
    if (target_.width <= 0 || target_.height <= 0 ||
        target_.pixels.size() != static_cast<size_t>(target_.width) * target_.height * 4)
        return;  // nothing to draw into
    if (!Opaque(target_)) {
        Premultiply(target_);
        backend_->premultiplied = true;
    }
    backend_->target.reset(pixman_image_create_bits(kPixelFormat, target_.width, target_.height,
                                                    reinterpret_cast<std::uint32_t*>(target_.pixels.data()),
                                                    target_.width * 4));
}

Painter::~Painter() {
    backend_->target.reset();
    if (backend_->premultiplied) Unpremultiply(target_);
}

void Painter::FillRect(Rect rect, Color c, Rect clip) {
    if (!(c.a > 0) || !backend_->target) return;
    if (transform_ && !transform_->IsUpright()) {
        FillPolygons({Corners(rect, Affine2D{})}, c, clip);
        return;
    }
    const Rect screen = transform_ ? Mapped(rect, *transform_) : rect;
    const int w = target_.width, h = target_.height;
    const Box box = CentreBox(screen, w, h).Intersect(CentreBox(clip, w, h));
    if (box.empty()) return;
    PixmanImage solid = Solid(c);
    ComposeRamped(backend_->target.get(), {{solid.get()}, {}, std::nullopt}, box, ramp_, transform_, h);
}

void Painter::DrawTexture(Rect rect, const RgbaImage& tex, Rect uv, Color tint, Rect clip) {
    if (!HasPixels(tex) || !(rect.width > 0) || !(rect.height > 0) || !(tint.a > 0) || !backend_->target)
        return;
    if (transform_ && !transform_->IsUpright()) {
        if (!(uv.width > 0) || !(uv.height > 0)) return;
        FillPolygons({Corners(rect, Affine2D{})}, tint, clip, &tex,
                     Rect{rect.x - rect.width * uv.x / uv.width, rect.y - rect.height * uv.y / uv.height,
                          rect.width / uv.width, rect.height / uv.height});
        return;
    }
    const Rect screen = transform_ ? Mapped(rect, *transform_) : rect;
    const int w = target_.width, h = target_.height;
    const Box box = CentreBox(screen, w, h).Intersect(CentreBox(clip, w, h));
    if (box.empty()) return;
    const std::shared_ptr<const PaintCopy> copy = PaintCopy::Of(tex);
    const PixmanImage source =
        TextureSource(*copy, TextureMap(screen, uv, tex.width, tex.height, ImageToScreen(h)));
    if (!source) return;
    Drawing drawing{{source.get()}, {}, std::nullopt};
    PixmanImage tint_image;
    if (!IsWhite(tint)) {
        tint_image = Solid(tint);
        // A white tint at part alpha covers part of each pixel; a coloured one multiplies the texture.
        if (tint.r >= 1 && tint.g >= 1 && tint.b >= 1) {
            drawing.coverage = Factor{tint_image.get()};
        } else {
            pixman_image_set_component_alpha(tint_image.get(), 1);
            drawing.multipliers.push_back({tint_image.get()});
        }
    }
    ComposeRamped(backend_->target.get(), std::move(drawing), box, ramp_, transform_, h);
}

void Painter::DrawMask(int left, int top, const CoverageMask& m, Color c, Rect clip) {
    if (!m.data || m.width <= 0 || m.height <= 0 || m.pitch < m.width || !(c.a > 0) || !backend_->target)
        return;
    const int w = target_.width, h = target_.height;
    // pixman reads rows of a multiple of four bytes: a mask of another pitch is copied.
    std::vector<std::uint32_t> aligned;
    const std::uint8_t* data = m.data;
    int pitch = m.pitch;
    if (pitch % 4 != 0 || reinterpret_cast<std::uintptr_t>(data) % 4 != 0) {
        pitch = (m.width + 3) / 4 * 4;
        aligned.resize(static_cast<size_t>(pitch / 4) * m.height);
        auto* out = reinterpret_cast<std::uint8_t*>(aligned.data());
        for (int row = 0; row < m.height; ++row)
            std::memcpy(out + static_cast<size_t>(row) * pitch, m.data + static_cast<size_t>(row) * m.pitch,
                        static_cast<size_t>(m.width));
        data = out;
    }
    PixmanImage mask(
        pixman_image_create_bits(PIXMAN_a8, m.width, m.height,
                                 reinterpret_cast<std::uint32_t*>(const_cast<std::uint8_t*>(data)), pitch));
    const Rect area{static_cast<float>(left), static_cast<float>(top - m.height), static_cast<float>(m.width),
                    static_cast<float>(m.height)};
    Factor mask_factor{mask.get(), left, h - top};
    Box box;
    if (transform_) {
        // The mask's pixels through the transform, sampled bilinear; outside it nothing shows.
        const Polygon quad = Corners(area, *transform_);
        float x0 = quad[0].x, x1 = x0, y0 = quad[0].y, y1 = y0;
        for (Vector2 p : quad) {
            if (!Finite(p)) return;
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
        box = TouchedBox(x0, y0, x1, y1, w, h).Intersect(CentreBox(clip, w, h));
        const std::optional<Affine2D> inverse = transform_->Inverse();
        if (!inverse) return;
        // Image point -> screen -> drawing space -> mask pixel (column from `left`, row down from `top`).
        const Affine2D to_mask = Affine2D{1, 0, 0, -1, -static_cast<double>(left), static_cast<double>(top)} *
                                 *inverse * ImageToScreen(h);
        if (!SetMap(mask.get(), to_mask)) return;
        pixman_image_set_filter(mask.get(), PIXMAN_FILTER_BILINEAR, nullptr, 0);
        mask_factor = {mask.get(), 0, 0};
    } else {
        box = CentreBox(area, w, h).Intersect(CentreBox(clip, w, h));
    }
    if (box.empty()) return;
    PixmanImage solid = Solid(c);
    ComposeRamped(backend_->target.get(), {{solid.get()}, {}, mask_factor}, box, ramp_, transform_, h);
}

void Painter::FillPolygons(const std::vector<Polygon>& polygons, Color c, Rect clip, const RgbaImage* texture,
                           Rect texture_area) {
    if (!(c.a > 0) || !backend_->target) return;
    if (texture && (!HasPixels(*texture) || !(texture_area.width > 0) || !(texture_area.height > 0))) return;
    const int w = target_.width, h = target_.height;
    // The polygons on the screen, and the pixels they touch within the clip.
    std::vector<Polygon> mapped;
    std::vector<const Polygon*> drawable;
    if (transform_) mapped.reserve(polygons.size());
    float x0 = std::numeric_limits<float>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    for (const Polygon& polygon : polygons) {
        if (polygon.size() < 3 || !std::all_of(polygon.begin(), polygon.end(), Finite)) continue;
        const Polygon* screen = &polygon;
        if (transform_) {
            Polygon moved;
            moved.reserve(polygon.size());
            for (Vector2 p : polygon) moved.push_back(transform_->Apply(p));
            if (!std::all_of(moved.begin(), moved.end(), Finite)) continue;
            mapped.push_back(std::move(moved));
            screen = &mapped.back();
        }
        for (Vector2 p : *screen) {
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
        drawable.push_back(screen);
    }
    if (drawable.empty()) return;
    const Box box = TouchedBox(x0, y0, x1, y1, w, h).Intersect(CentreBox(clip, w, h));
    if (box.empty()) return;
    // Cut to a pixel beyond the box (screen coordinates), so that no corner is far away.
    std::vector<Polygon> cut;
    cut.reserve(drawable.size());
    for (const Polygon* p : drawable) {
        Polygon part = ClipToArea(*p, box.x0 - 1.0, h - box.y1 - 1.0, box.x1 + 1.0, h - box.y0 + 1.0);
        if (part.size() >= 3) cut.push_back(std::move(part));
    }
    std::vector<const Polygon*> parts;
    for (const Polygon& p : cut) parts.push_back(&p);
    if (parts.empty()) return;
    const Coverage coverage(parts, box, h);

    Drawing drawing{{}, {}, Factor{coverage.image(), box.x0, box.y0}};
    PixmanImage source, tint_image;
    std::shared_ptr<const PaintCopy> copy;
    if (texture) {
        copy = PaintCopy::Of(*texture);
        const std::optional<Affine2D> inverse = transform_ ? transform_->Inverse() : Affine2D{};
        if (!inverse) return;
        source = TextureSource(*copy, TextureMap(texture_area, {0, 0, 1, 1}, texture->width, texture->height,
                                                 *inverse * ImageToScreen(h)));
        if (!source) return;
        drawing.source = {source.get()};
        if (!IsWhite(c)) {
            tint_image = Solid(c);
            pixman_image_set_component_alpha(tint_image.get(), 1);
            drawing.multipliers.push_back({tint_image.get()});
        }
    } else {
        source = Solid(c);
        drawing.source = {source.get()};
    }
    ComposeRamped(backend_->target.get(), std::move(drawing), box, ramp_, transform_, h);
}

Color ColorRamp::At(Vector2 screen) const {
    const float u = area.width > 0 ? (screen.x - area.x) / area.width : 0;
    const float v = area.height > 0 ? (screen.y - area.y) / area.height : 0;
    const Vector2 d = to - from;
    const float length2 = d.x * d.x + d.y * d.y;
    float t = length2 > 0 ? ((u - from.x) * d.x + (v - from.y) * d.y) / length2 : 0;
    t = t > 0 ? std::min(t, 1.0f) : 0.0f;  // a NaN holds at the start
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    return {mix(start.r, end.r), mix(start.g, end.g), mix(start.b, end.b), mix(start.a, end.a)};
}

RgbaImage::RgbaImage(int w, int h, Color fill) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4) {
    const std::uint8_t c[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    for (size_t i = 0; i < pixels.size(); i += 4) std::copy(c, c + 4, pixels.begin() + static_cast<long>(i));
}

}  // namespace hollin::engine::ui
