#include "engine/ui/painter.h"

#include <algorithm>
#include <cmath>

namespace hollin::engine::ui {

namespace {
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

RgbaImage::RgbaImage(int w, int h, Color fill) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4) {
    const std::uint8_t c[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    for (size_t i = 0; i < pixels.size(); i += 4) std::copy(c, c + 4, pixels.begin() + static_cast<long>(i));
}

bool Painter::Span(Rect rect, Rect clip, int& x0, int& x1, int& y0, int& y1) const {
    const float left = std::max(rect.xMin(), clip.xMin()), right = std::min(rect.xMax(), clip.xMax());
    const float bottom = std::max(rect.yMin(), clip.yMin()), top = std::min(rect.yMax(), clip.yMax());
    // Pixel centres at i + 0.5 inside [left, right).
    x0 = std::max(0, static_cast<int>(std::ceil(left - 0.5f)));
    x1 = std::min(target_.width, static_cast<int>(std::ceil(right - 0.5f)));
    y0 = std::max(0, static_cast<int>(std::ceil(bottom - 0.5f)));
    y1 = std::min(target_.height, static_cast<int>(std::ceil(top - 0.5f)));
    return x0 < x1 && y0 < y1;
}

void Painter::Blend(int x, int y, float r, float g, float b, float a) {
    if (a <= 0) return;
    std::uint8_t* p = target_.At(x, target_.height - 1 - y);
    if (p[3] == 255) {
        // Over an opaque pixel (the usual case: snapshots start opaque) the result stays opaque.
        const float keep = 1 - a;
        p[0] = ToByte(r * a + p[0] * (1.0f / 255) * keep);
        p[1] = ToByte(g * a + p[1] * (1.0f / 255) * keep);
        p[2] = ToByte(b * a + p[2] * (1.0f / 255) * keep);
        return;
    }
    const float da = p[3] / 255.0f;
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

void Painter::FillRect(Rect rect, Color c, Rect clip) {
    int x0, x1, y0, y1;
    if (c.a <= 0 || !Span(rect, clip, x0, x1, y0, y1)) return;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) Blend(x, y, c.r, c.g, c.b, std::min(c.a, 1.0f));
}

void Painter::DrawTexture(Rect rect, const RgbaImage& tex, Rect uv, Color tint, Rect clip) {
    int x0, x1, y0, y1;
    if (tex.width <= 0 || tex.height <= 0 || rect.width <= 0 || rect.height <= 0 || tint.a <= 0 ||
        !Span(rect, clip, x0, x1, y0, y1))
        return;
    auto texel = [&](int tx, int ty, int ch) {
        tx = std::clamp(tx, 0, tex.width - 1);
        ty = std::clamp(ty, 0, tex.height - 1);
        return tex.At(tx, tex.height - 1 - ty)[ch] / 255.0f;  // ty counts from the bottom
    };
    for (int y = y0; y < y1; ++y) {
        const float v = uv.y + uv.height * ((y + 0.5f - rect.y) / rect.height);
        const float fy = v * tex.height - 0.5f;
        const int ty = static_cast<int>(std::floor(fy));
        const float wy = fy - ty;
        for (int x = x0; x < x1; ++x) {
            const float u = uv.x + uv.width * ((x + 0.5f - rect.x) / rect.width);
            const float fx = u * tex.width - 0.5f;
            const int tx = static_cast<int>(std::floor(fx));
            const float wx = fx - tx;
            float s[4];
            for (int ch = 0; ch < 4; ++ch) {
                const float top = texel(tx, ty, ch) * (1 - wx) + texel(tx + 1, ty, ch) * wx;
                const float bottom = texel(tx, ty + 1, ch) * (1 - wx) + texel(tx + 1, ty + 1, ch) * wx;
                s[ch] = top * (1 - wy) + bottom * wy;
            }
            Blend(x, y, s[0] * tint.r, s[1] * tint.g, s[2] * tint.b, std::min(s[3] * tint.a, 1.0f));
        }
    }
}

void Painter::DrawMask(int left, int top, const CoverageMask& m, Color c, Rect clip) {
    if (!m.data || m.width <= 0 || m.height <= 0 || c.a <= 0) return;
    const Rect area{static_cast<float>(left), static_cast<float>(top - m.height), static_cast<float>(m.width),
                    static_cast<float>(m.height)};
    int x0, x1, y0, y1;
    if (!Span(area, clip, x0, x1, y0, y1)) return;
    for (int y = y0; y < y1; ++y) {
        const int row = top - 1 - y;  // mask row, counted from its top
        for (int x = x0; x < x1; ++x) {
            const float cover = m.data[static_cast<size_t>(row) * m.pitch + (x - left)] / 255.0f;
            Blend(x, y, c.r, c.g, c.b, std::min(c.a, 1.0f) * cover);
        }
    }
}

}  // namespace hollin::engine::ui
