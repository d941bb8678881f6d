#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.h"

namespace hollin::engine::ui {

namespace {

bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

bool BreakAllowedAfter(const std::vector<char32_t>& cps, size_t i) {
    return cps[i] == U' ' || IsCjk(cps[i]) || (i + 1 < cps.size() && IsCjk(cps[i + 1]));
}

/// Breaks one paragraph (no line feeds) into lines no wider than `width` where possible. The first
/// character of a line always stays on it, so every line makes progress.
void WrapParagraph(const std::vector<char32_t>& cps, const std::vector<Glyph>& glyphs, bool wrap, float width,
                   std::vector<TextLine>& out) {
    const size_t n = cps.size();
    auto emit = [&](size_t from, size_t to, bool wrapped) {
        TextLine l;
        for (size_t k = from; k < to; ++k) {
            l.glyphs.push_back(glyphs[k]);
            l.code_points.push_back(cps[k]);
            l.width += glyphs[k].advance;
        }
        // Spaces at a wrap take no room.
        while (wrapped && !l.code_points.empty() && l.code_points.back() == U' ') {
            l.width -= l.glyphs.back().advance;
            l.glyphs.pop_back();
            l.code_points.pop_back();
        }
        out.push_back(std::move(l));
    };
    size_t start = 0;
    while (true) {
        int run = 0;
        size_t brk = 0;  // a break is allowed before this index (0: none found)
        size_t i = start;
        for (; i < n; ++i) {
            if (wrap && i > start && static_cast<float>(run + glyphs[i].advance) > width) break;
            run += glyphs[i].advance;
            if (BreakAllowedAfter(cps, i)) brk = i + 1;
        }
        if (i == n) {
            emit(start, n, false);
            return;
        }
        // A space that does not fit ends the line where it stands.
        const size_t end = cps[i] == U' ' ? i : brk > start ? brk : i;
        emit(start, end, true);
        start = end;
        while (start < n && cps[start] == U' ') ++start;
        if (start == n) return;
    }
}

}  // namespace

FontFamily& Text::family() const {
    if (Ref<Font> f = font.get()) return Fonts::ForAsset(*f);
    return Fonts::Default();
}

float Text::LineHeight() const {
    return family().Metrics(fontSize).lineHeight * lineSpacing;
}

std::vector<TextLine> Text::Lines(float width) const {
    return CachedLines(width);
}

const std::vector<TextLine>& Text::CachedLines(float width) const {
    FontFamily& fam = family();
    const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    if (!wrap) width = -1;
    if (cache_.text == text && cache_.size == fontSize && cache_.family == &fam && cache_.wrap == wrap &&
        cache_.width == width)
        return cache_.lines;
    cache_ = Cache{text, fontSize, &fam, width, wrap, {}};
    std::vector<char32_t> cps;
    std::vector<Glyph> glyphs;
    auto flush = [&] {
        WrapParagraph(cps, glyphs, wrap, width, cache_.lines);
        cps.clear();
        glyphs.clear();
    };
    size_t count = 0;
    for (size_t i = 0; i < text.size() && count < kMaxCodePoints; ++count) {
        const char32_t cp = NextCodePoint(text, i);
        if (cp == U'\r') continue;
        if (cp == U'\n') {
            flush();
            continue;
        }
        cps.push_back(cp);
        glyphs.push_back(fam.Lookup(cp, fontSize));
    }
    flush();
    return cache_.lines;
}

float Text::preferredWidth() const {
    // Measured without wrapping, whatever the overflow mode.
    int widest = 0;
    FontFamily& fam = family();
    int run = 0;
    size_t count = 0;
    for (size_t i = 0; i < text.size() && count < kMaxCodePoints; ++count) {
        const char32_t cp = NextCodePoint(text, i);
        if (cp == U'\n') {
            widest = std::max(widest, run);
            run = 0;
        } else if (cp != U'\r') {
            run += fam.Lookup(cp, fontSize).advance;
        }
    }
    return static_cast<float>(std::max(widest, run));
}

float Text::preferredHeight() const {
    const RectTransform* r = rectTransform();
    const float width = r ? r->rect().width : 0;
    return static_cast<float>(CachedLines(width).size()) * LineHeight();
}

void Text::PaintShape(DrawTarget& painter, const PaintContext& ctx, Vector2 offset, Color c) const {
    if (text.empty() || c.a <= 0) return;
    FontFamily& fam = family();
    const Rect rect{ctx.rect.x + offset.x, ctx.rect.y + offset.y, ctx.rect.width, ctx.rect.height};
    const auto& lines = CachedLines(ctx.rect.width);
    const LineMetrics m = fam.Metrics(fontSize);
    const float step = LineHeight();
    const float total = static_cast<float>(lines.size()) * step;
    const int anchor = static_cast<int>(alignment);
    const int column = anchor % 3, row = anchor / 3;
    // The top of the first line, from the rectangle's top.
    const float top_gap = row == 0 ? 0 : row == 1 ? (rect.height - total) / 2 : rect.height - total;
    Rect clip = ctx.clip;
    if (verticalOverflow == VerticalWrapMode::Truncate) {
        clip.y = std::max(clip.y, rect.y);
        const float top = std::min(clip.yMax(), rect.yMax());
        clip.height = std::max(0.0f, top - clip.y);
    }
    for (size_t li = 0; li < lines.size(); ++li) {
        const TextLine& line = lines[li];
        const float line_top = rect.yMax() - top_gap - static_cast<float>(li) * step;
        if (verticalOverflow == VerticalWrapMode::Truncate && line_top - step < rect.y - 0.5f) break;
        const float free = rect.width - static_cast<float>(line.width);
        float pen_x = rect.x + (column == 0 ? 0 : column == 1 ? free / 2 : free);
        const int baseline = static_cast<int>(std::lround(line_top - (step - m.lineHeight) / 2 - m.ascender));
        int pen = static_cast<int>(std::lround(pen_x));
        for (const Glyph& g : line.glyphs) {
            const GlyphBitmap& b = fam.Render(g, fontSize);
            if (b.width > 0 && b.height > 0)
                painter.DrawMask(pen + b.left, baseline + b.top,
                                 {b.width, b.height, b.pitch, b.coverage.data()}, c, clip);
            pen += g.advance;
        }
    }
}

}  // namespace hollin::engine::ui
