/*
 * Turns a string into positioned glyphs in two cached stages and paints them. CachedShape shapes
 * the text regardless of width, and CachedLines cuts that result into lines for one width, so a
 * resize costs only the second stage. Measuring and painting read the same caches, which keeps
 * layout and drawing in agreement. The caches are mutable and filled from const methods, so even
 * const calls are not for concurrent use.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/utf8.h"
#include "engine/scene/scene_object.h"

namespace hollin::engine::ui {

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

const Text::Shaped& Text::CachedShape() const {
    FontFamily& fam = family();
    // Line spacing, alignment and overflow modes are left out of this key because they do not
    // affect shaping. The family is compared by address.
    if (shaped_.text == text && shaped_.size == fontSize && shaped_.family == &fam) return shaped_;
    Shaped s;
    s.text = text;
    s.size = fontSize;
    s.family = &fam;
    // Only the first kMaxCodePoints characters are measured and drawn.
    size_t kept = 0;
    // Steps by whole characters, so the cut cannot fall inside a UTF-8 sequence.
    for (size_t count = 0; kept < text.size() && count < kMaxCodePoints; ++count) utf8::Next(text, kept);
    const std::string_view shown(text.data(), kept);
    const DecodedText decoded = DecodeForShaping(shown);
    ShapedText shaped = Shape(fam, decoded.code_points, decoded.byte_of, fontSize);
    s.clusters = Clusters(shaped, shown.size());
    s.glyphs = std::move(shaped.glyphs);
    const std::vector<CharacterSpan> spans = ClusterCharacters(decoded, s.clusters);
    s.units.reserve(s.clusters.size());
    // One unit is made per cluster, so an index into units also addresses clusters; CachedLines
    // depends on this. Breaks start as None and are filled in by AssignBreaks.
    for (size_t k = 0; k < s.clusters.size(); ++k) {
        const std::u32string_view characters =
            std::u32string_view(decoded.code_points).substr(spans[k].first, spans[k].end - spans[k].first);
        s.units.push_back(ClusterUnit(characters, ToPixels(s.clusters[k].advance), BreakKind::None));
    }
    AssignBreaks(s.units, spans, LineBreaks(decoded.code_points));
    float line = 0;
    // Needs the breaks assigned above: a mandatory one restarts the sum, and separators add no
    // width. Forced lines of 30 and 50 pixels give 50, not 80.
    for (const FitUnit& unit : s.units) {
        if (unit.before == BreakKind::Mandatory) line = 0;
        if (!unit.separator) line += unit.width;
        s.widest = std::max(s.widest, line);
    }
    shaped_ = std::move(s);
    // The cached lines were built from the previous clusters and glyphs, so they must go even if
    // the width is the same.
    wrapped_.valid = false;
    return shaped_;
}

const std::vector<TextLine>& Text::CachedLines(float width) const {
    const Shaped& s = CachedShape();
    const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    // Without wrapping, each width maps to one key, so resizing the rectangle reuses the lines.
    if (!wrap) width = -1;
    if (wrapped_.valid && wrapped_.wrap == wrap && wrapped_.width == width) return wrapped_.lines;
    Wrapped w;
    w.width = width;
    w.wrap = wrap;
    w.valid = true;
    // An infinite width leaves only the mandatory breaks to end a line.
    const std::vector<size_t> starts =
        FitLines(s.units, wrap ? width : std::numeric_limits<float>::infinity());
    for (size_t k = 0; k < starts.size(); ++k) {
        const size_t first = starts[k];
        const size_t next = k + 1 < starts.size() ? starts[k + 1] : s.units.size();
        // Units from here to the next start are passed over when drawing. If nothing remains, the
        // line is empty, with its end equal to its begin.
        const size_t last = DrawnEnd(s.units, first, next);
        TextLine line;
        line.begin = s.clusters[first].begin;
        line.end = last > first ? s.clusters[last - 1].end : line.begin;
        // Advances are summed as integers in 1/64 pixel, so long lines gather no floating-point
        // error.
        std::int32_t pen = 0;
        for (size_t u = first; u < last; ++u) {
            const Cluster& c = s.clusters[u];
            for (size_t g = c.first_glyph; g < c.first_glyph + c.glyph_count; ++g) {
                const ShapedGlyph& glyph = s.glyphs[g];
                // The glyph's own offset shifts where it is drawn but not the pen, which moves by
                // the advance alone.
                line.glyphs.push_back({glyph.face, glyph.index, pen + glyph.x_offset, glyph.y_offset});
                pen += glyph.advance;
            }
        }
        line.width = ToPixels(pen);
        w.lines.push_back(std::move(line));
    }
    // An empty text, or one that ends with a line feed, still has its (last, empty) line.
    if (w.lines.empty() || (!s.units.empty() && s.units.back().separator)) {
        TextLine empty;
        // "a" followed by a line feed thus counts as two lines, the second starting and ending
        // after the feed.
        empty.begin = empty.end = CachedShape().clusters.empty() ? 0 : s.clusters.back().end;
        w.lines.push_back(std::move(empty));
    }
    wrapped_ = std::move(w);
    // The reference points into the cache and holds only until a call with another width, mode or
    // text rebuilds it.
    return wrapped_.lines;
}

float Text::preferredWidth() const {
    // Measured without wrapping, whatever the overflow mode.
    return CachedShape().widest;
}

float Text::preferredHeight() const {
    const RectTransform* r = rectTransform();
    // Wrapped height depends on the current width, so the width has to be settled before this is
    // asked for.
    const float width = r ? r->rect().width : 0;
    return static_cast<float>(CachedLines(width).size()) * LineHeight();
}

void Text::PaintShape(DrawTarget& painter, const PaintContext& ctx, Vector2 offset, Color c) const {
    if (text.empty() || c.a <= 0) return;
    FontFamily& fam = family();
    const Rect rect{ctx.rect.x + offset.x, ctx.rect.y + offset.y, ctx.rect.width, ctx.rect.height};
    // The offset moves the drawing but not the wrapping width, so passes at different offsets
    // share the same lines.
    const auto& lines = CachedLines(ctx.rect.width);
    const LineMetrics m = fam.Metrics(fontSize);
    const float step = LineHeight();
    const float total = static_cast<float>(lines.size()) * step;
    const int anchor = static_cast<int>(alignment);
    // Relies on the enum's numbering in rows of three: LowerCenter is 7, giving column 1 and row
    // 2.
    const int column = anchor % 3, row = anchor / 3;
    // The top of the first line, from the rectangle's top.
    const float top_gap = row == 0 ? 0 : row == 1 ? (rect.height - total) / 2 : rect.height - total;
    Rect clip = ctx.clip;
    // Glyphs that stick out above or below the rectangle are cut (whole lines below it are dropped
    // below); a turned rectangle lies across the screen's axes, so only the lines are dropped then.
    if (verticalOverflow == VerticalWrapMode::Truncate && !ctx.turned) {
        // Narrows the clip to its overlap with the rectangle; y grows upwards, so y is the bottom
        // edge. No overlap gives height 0, not a negative one.
        clip.y = std::max(clip.y, rect.y);
        const float top = std::min(clip.yMax(), rect.yMax());
        clip.height = std::max(0.0f, top - clip.y);
    }
    for (size_t li = 0; li < lines.size(); ++li) {
        const TextLine& line = lines[li];
        const float line_top = rect.yMax() - top_gap - static_cast<float>(li) * step;
        // A line is dropped whole if its bottom is more than half a pixel below the rectangle; the
        // allowance keeps a line that misses by a rounding error.
        if (verticalOverflow == VerticalWrapMode::Truncate && line_top - step < rect.y - 0.5f) break;
        const float free = rect.width - line.width;
        const float pen_x = rect.x + (column == 0 ? 0 : column == 1 ? free / 2 : free);
        // Extra line spacing is split evenly above and below: a step of 24 for a line height of 16
        // puts 4 pixels over the text. The baseline is rounded to a whole pixel.
        const int baseline = static_cast<int>(std::lround(line_top - (step - m.lineHeight) / 2 - m.ascender));
        const auto pen = static_cast<std::int32_t>(std::lround(pen_x * 64));
        for (const PlacedGlyph& g : line.glyphs) {
            // The nearest quarter pixel: the whole pixel and the offset the glyph is rendered at.
            const std::int32_t quarters = (pen + g.x + 8) >> 4;
            // Adding 8 before the shift rounds to the nearest 16/64: position 100 becomes 6
            // quarters, so whole pixel 1 and offset 2. Shifting rounds down for negatives too, so
            // -1 quarter is pixel -1 with offset 3. Vertical offsets are rounded to whole pixels
            // instead.
            const GlyphBitmap& b =
                fam.face(g.face).Render(g.index, fontSize, quarters & (kSubpixelSteps - 1));
            if (b.width > 0 && b.height > 0)
                painter.DrawMask((quarters >> 2) + b.left, baseline + b.top + ((g.y + 32) >> 6),
                                 {b.width, b.height, b.pitch, b.coverage.data()}, c, clip);
        }
    }
}

}  // namespace hollin::engine::ui
