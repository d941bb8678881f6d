/*
 * Turns each draw call into a range of whole pixels and composites them one by one into the image
 * given at construction. A draw method cuts its shape against the clip and the target, works out a
 * colour and alpha at each remaining pixel centre, and passes them to one blending routine, which
 * relies on that cut for its bounds. Besides the image, the colour ramp is the only state kept
 * between calls: once set, it scales whatever is drawn until it is replaced or cleared. Results
 * depend on call order, since each draw blends over the bytes already there.
 */
#pragma once
// The software painter as it was before it drew on pixman, kept as the benchmarks' baseline: every
// pixel blended one at a time in floats with straight alpha, polygons filled by the pixels whose
// centres they hold (no anti-aliasing), and no transform (a rotated graphic draws upright). It serves
// as a draw target so that the same draw list can be painted through it; nothing else uses it.

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "engine/ui/draw_target.h"

namespace hollin::bench {

// Coordinates have y growing upward from the bottom edge, while images store their highest row
// first, so both target and texture rows are flipped on access.
class LegacyPainter final : public engine::ui::DrawTarget {
  public:
    using Color = engine::Color;
    using Rect = engine::Rect;
    using Vector2 = engine::Vector2;
    using RgbaImage = engine::ui::RgbaImage;
    using Polygon = engine::ui::Polygon;

    explicit LegacyPainter(RgbaImage& target) : target_(target) {}

    void FillRect(Rect rect, Color c, Rect clip) override {
        int x0, x1, y0, y1;
        // Alpha is capped at 1 before Blend applies the ramp: a colour alpha of 2 under a ramp
        // alpha of 0.5 gives 0.5, not 1.
        if (c.a <= 0 || !Span(rect, clip, x0, x1, y0, y1)) return;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) Blend(x, y, c.r, c.g, c.b, std::min(c.a, 1.0f));
    }

    void DrawTexture(Rect rect, const RgbaImage& tex, Rect uv, Color tint, Rect clip) override {
        int x0, x1, y0, y1;
        if (tex.width <= 0 || tex.height <= 0 || rect.width <= 0 || rect.height <= 0 || tint.a <= 0 ||
            !Span(rect, clip, x0, x1, y0, y1))
            return;
        for (int y = y0; y < y1; ++y) {
            // Measured against the whole rect rather than its clipped part, so a clip crops the
            // texture instead of squeezing it.
            const float v = uv.y + uv.height * ((y + 0.5f - rect.y) / rect.height);
            for (int x = x0; x < x1; ++x) {
                const float u = uv.x + uv.width * ((x + 0.5f - rect.x) / rect.width);
                float s[4];
                Sample(tex, u, v, s);
                Blend(x, y, s[0] * tint.r, s[1] * tint.g, s[2] * tint.b, std::min(s[3] * tint.a, 1.0f));
            }
        }
    }

    void DrawMask(int left, int top, const engine::ui::CoverageMask& m, Color c, Rect clip) override {
        if (!m.data || m.width <= 0 || m.height <= 0 || c.a <= 0) return;
        // `top` is the exclusive upper edge: with top 10 and height 4 the mask covers y 6 to 9.
        const Rect area{static_cast<float>(left), static_cast<float>(top - m.height),
                        static_cast<float>(m.width), static_cast<float>(m.height)};
        int x0, x1, y0, y1;
        if (!Span(area, clip, x0, x1, y0, y1)) return;
        for (int y = y0; y < y1; ++y) {
            // Mask rows run downward from the top, so y = top - 1 reads row 0. The range from Span
            // keeps `row` and `x - left` inside the mask.
            const int row = top - 1 - y;
            for (int x = x0; x < x1; ++x) {
                const float cover = m.data[static_cast<size_t>(row) * m.pitch + (x - left)] / 255.0f;
                Blend(x, y, c.r, c.g, c.b, std::min(c.a, 1.0f) * cover);
            }
        }
    }

    void FillPolygons(const std::vector<Polygon>& polygons, Color c, Rect clip, const RgbaImage* texture,
                      Rect texture_area) override {
        // Written as a negated comparison so that a NaN alpha is turned away too.
        if (!(c.a > 0)) return;
        if (texture && (texture->width <= 0 || texture->height <= 0 || !(texture_area.width > 0) ||
                        !(texture_area.height > 0)))
            return;
        // The pixels that the clip and every drawable polygon's bounds share.
        int x0, x1, y0, y1;
        // Passing the clip as both arguments leaves just its overlap with the target.
        if (!Span(clip, clip, x0, x1, y0, y1)) return;
        // Starts inside out, as an empty box, so the first polygon kept sets all four sides
        // through min and max.
        int bx0 = x1, bx1 = x0, by0 = y1, by1 = y0;
        struct Rows {
            const Polygon* polygon;
            int y0, y1;
        };
        // Points into the caller's polygons, which is enough because the list lives no longer than
        // this call.
        std::vector<Rows> drawable;
        for (const Polygon& polygon : polygons) {
            // A polygon that cannot be filled is skipped alone; the others are still drawn.
            if (polygon.size() < 3 || !Finite(polygon)) continue;
            float left = polygon[0].x, right = left, bottom = polygon[0].y, top = bottom;
            for (Vector2 p : polygon) {
                left = std::min(left, p.x);
                right = std::max(right, p.x);
                bottom = std::min(bottom, p.y);
                top = std::max(top, p.y);
            }
            int px0, px1, py0, py1;
            if (!PixelRange(left, right, target_.width, px0, px1) ||
                !PixelRange(bottom, top, target_.height, py0, py1))
                continue;
            px0 = std::max(px0, x0);
            px1 = std::min(px1, x1);
            py0 = std::max(py0, y0);
            py1 = std::min(py1, y1);
            if (px0 >= px1 || py0 >= py1) continue;
            bx0 = std::min(bx0, px0);
            bx1 = std::max(bx1, px1);
            by0 = std::min(by0, py0);
            by1 = std::max(by1, py1);
            drawable.push_back({&polygon, py0, py1});
        }
        if (drawable.empty()) return;

        // Mark first, blend after: a pixel under several polygons is blended once.
        const int w = bx1 - bx0;
        // One flag per pixel of the shared box, not of the target. The box is not empty here,
        // because each polygon kept has at least one row and one column.
        std::vector<std::uint8_t> covered(static_cast<size_t>(w) * static_cast<size_t>(by1 - by0), 0);
        for (const Rows& part : drawable) {
            for (int y = part.y0; y < part.y1; ++y) {
                float left, right;
                int cx0, cx1;
                if (!RowSpan(*part.polygon, static_cast<float>(y) + 0.5f, left, right) ||
                    !PixelRange(left, right, target_.width, cx0, cx1))
                    continue;
                // A row's span can reach past the clip, so it is cut to the box before it indexes
                // `covered`. If nothing is left, cx0 >= cx1 and the loop does not run.
                cx0 = std::max(cx0, bx0);
                cx1 = std::min(cx1, bx1);
                std::uint8_t* row = covered.data() + static_cast<size_t>(y - by0) * w;
                for (int x = cx0; x < cx1; ++x) row[x - bx0] = 1;
            }
        }
        const float alpha = std::min(c.a, 1.0f);
        for (int y = by0; y < by1; ++y) {
            const std::uint8_t* row = covered.data() + static_cast<size_t>(y - by0) * w;
            // The texture stretches once over `texture_area`, whichever polygon a pixel came from,
            // so neighbouring polygons show one continuous picture.
            const float v = texture ? (y + 0.5f - texture_area.y) / texture_area.height : 0;
            for (int x = bx0; x < bx1; ++x) {
                if (!row[x - bx0]) continue;
                if (!texture) {
                    Blend(x, y, c.r, c.g, c.b, alpha);
                    continue;
                }
                float s[4];
                Sample(*texture, (x + 0.5f - texture_area.x) / texture_area.width, v, s);
                Blend(x, y, s[0] * c.r, s[1] * c.g, s[2] * c.b, std::min(s[3] * c.a, 1.0f));
            }
        }
    }

    Rect Bounds() const override {
        return {0, 0, static_cast<float>(target_.width), static_cast<float>(target_.height)};
    }
    void SetRamp(std::optional<engine::ui::ColorRamp> ramp) override { ramp_ = std::move(ramp); }
    void SetTransform(std::optional<engine::ui::Affine2D>) override {}

  private:
    static std::uint8_t ToByte(float v) {
        // NaN fails the first test and becomes 0. Adding 0.5 before the cast rounds to nearest, so
        // 0.5 gives 128.
        const float within = v > 0 ? (v < 1 ? v : 1.0f) : 0.0f;
        return static_cast<std::uint8_t>(within * 255.0f + 0.5f);
    }

    // Finds the pixels i with lo <= i + 0.5 < hi, as the range [i0, i1). For 1.5 to 3.5 that is
    // pixels 1 and 2. Being half-open, it gives a centre lying exactly on an edge shared by two
    // shapes to one of them, so it is not blended twice.
    static bool PixelRange(float lo, float hi, int limit, int& i0, int& i1) {
        i0 = i1 = 0;
        if (!(lo < hi)) return false;
        // The clamp comes before the cast because converting a float outside int's range is
        // undefined. One pixel of slack on each side still lets off-target ranges come out empty.
        const float bound = static_cast<float>(limit) + 1;
        i0 = std::max(0, static_cast<int>(std::ceil(std::clamp(lo, -1.0f, bound) - 0.5f)));
        i1 = std::min(limit, static_cast<int>(std::ceil(std::clamp(hi, -1.0f, bound) - 0.5f)));
        return i0 < i1;
    }

    // Bilinear filter with u and v running from 0 to 1, v = 0 at the bottom. Coordinates beyond
    // the image repeat its edge texels.
    static void Sample(const RgbaImage& tex, float u, float v, float s[4]) {
        auto texel = [&](int tx, int ty, int ch) {
            tx = std::clamp(tx, 0, tex.width - 1);
            ty = std::clamp(ty, 0, tex.height - 1);
            return tex.At(tx, tex.height - 1 - ty)[ch] / 255.0f;
        };
        // Texel centres sit at halves. With width 4, u = 0.5 gives fx 1.5, an equal mix of texels
        // 1 and 2; u = 0 gives -0.5, which needs floor rather than truncation to reach -1, and
        // both neighbours then clamp to texel 0.
        const float fy = v * tex.height - 0.5f;
        const int ty = static_cast<int>(std::floor(fy));
        const float wy = fy - ty;
        const float fx = u * tex.width - 0.5f;
        const int tx = static_cast<int>(std::floor(fx));
        const float wx = fx - tx;
        for (int ch = 0; ch < 4; ++ch) {
            const float top = texel(tx, ty, ch) * (1 - wx) + texel(tx + 1, ty, ch) * wx;
            const float bottom = texel(tx, ty + 1, ch) * (1 - wx) + texel(tx + 1, ty + 1, ch) * wx;
            s[ch] = top * (1 - wy) + bottom * wy;
        }
    }

    static bool Finite(const Polygon& polygon) {
        return std::all_of(polygon.begin(), polygon.end(),
                           [](Vector2 p) { return std::isfinite(p.x) && std::isfinite(p.y); });
    }

    // Finds the leftmost and rightmost crossings of the outline with the horizontal line at y. The
    // row is treated as one span between them, which describes a convex outline. Winding does not
    // matter, as each edge is ordered by y first.
    static bool RowSpan(const Polygon& polygon, float y, float& left, float& right) {
        left = std::numeric_limits<float>::infinity();
        right = -left;
        for (size_t i = 0; i < polygon.size(); ++i) {
            Vector2 lo = polygon[i], hi = polygon[(i + 1) % polygon.size()];
            if (hi.y < lo.y) std::swap(lo, hi);
            // The half-open test counts a vertex joining a rising pair of edges once and drops
            // horizontal edges, so the division below never has a zero divisor. An edge from (0,0)
            // to (4,8) at y = 2.5 crosses at x = 1.25.
            if (!(lo.y <= y && y < hi.y)) continue;
            const float x = lo.x + (y - lo.y) * (hi.x - lo.x) / (hi.y - lo.y);
            left = std::min(left, x);
            right = std::max(right, x);
        }
        // With no crossing, left is still +infinity and right -infinity, so this is false.
        return left < right;
    }

    bool Span(Rect rect, Rect clip, int& x0, int& x1, int& y0, int& y1) const {
        const float left = std::max(rect.xMin(), clip.xMin()), right = std::min(rect.xMax(), clip.xMax());
        const float bottom = std::max(rect.yMin(), clip.yMin()), top = std::min(rect.yMax(), clip.yMax());
        // Both ranges are computed before they are combined, so all four outputs are set even when
        // the result is false.
        const bool columns = PixelRange(left, right, target_.width, x0, x1);
        const bool rows = PixelRange(bottom, top, target_.height, y0, y1);
        return columns && rows;
    }

    void Blend(int x, int y, float r, float g, float b, float a) {
        if (ramp_) {
            // The ramp is read at the pixel's centre in target coordinates, not relative to the
            // shape being drawn.
            const Color m = ramp_->At({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
            r *= m.r;
            g *= m.g;
            b *= m.b;
            a *= m.a;
        }
        if (!(a > 0)) return;
        // Capped again because the ramp may have raised it, and an alpha above 1 would make the
        // destination's weight negative.
        a = std::min(a, 1.0f);
        std::uint8_t* p = target_.At(x, target_.height - 1 - y);
        // Over an opaque pixel the result stays opaque, so the division by the combined alpha
        // drops out and p[3] is left alone. Half-transparent full red over a red byte of 51 gives
        // 127.5 + 25.5 = 153.
        if (p[3] == 255) {
            const float keep = 1 - a;
            p[0] = ToByte(r * a + p[0] * (1.0f / 255) * keep);
            p[1] = ToByte(g * a + p[1] * (1.0f / 255) * keep);
            p[2] = ToByte(b * a + p[2] * (1.0f / 255) * keep);
            return;
        }
        const float da = p[3] / 255.0f;
        // Straight-alpha "over": colours are weighted by alpha, then divided by the combined
        // alpha. Source alpha 0.5 over a stored 51 (0.2) gives 0.6, so the new colour weighs 5/6
        // and the old 1/6.
        const float oa = a + da * (1 - a);
        auto mix = [&](std::uint8_t& dst, float src) {
            const float d = dst / 255.0f;
            dst = ToByte(oa > 0 ? (src * a + d * da * (1 - a)) / oa : 0);
        };
        mix(p[0], r);
        mix(p[1], g);
        mix(p[2], b);
        p[3] = ToByte(oa);
    }

    // Held by reference, so the image must outlive the painter.
    RgbaImage& target_;
    std::optional<engine::ui::ColorRamp> ramp_;
};

}  // namespace hollin::bench
