#include "engine/ui/text_shaper.h"

#include <hb.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/utf8.h"
#include "engine/ui/font.h"
#include "engine/ui/line_breaks.h"

namespace hollin::engine::ui {

namespace {

struct BufferDeleter {
    void operator()(hb_buffer_t* b) const { hb_buffer_destroy(b); }
};

/// One buffer, reused: shaping runs on the main thread only, and the buffer holds nothing between
/// calls (scratch, not state of a run).
hb_buffer_t* Buffer() {
    static std::unique_ptr<hb_buffer_t, BufferDeleter> buffer(hb_buffer_create());
    return buffer.get();
}

/// Whether a code point goes with the character before it rather than choosing a face of its own:
/// combining marks, joiners and variation selectors.
bool ClingsToPrevious(char32_t cp) {
    if (cp < 0x300) return false;  // no marks or joiners before the combining diacritics
    if (cp == 0x200C || cp == 0x200D || (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0xE0100 && cp <= 0xE01EF))
        return true;
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), cp)) {
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
            return true;
        default:
            return false;
    }
}

}  // namespace

DecodedText DecodeForShaping(std::string_view s) {
    DecodedText d;
    d.code_points.reserve(s.size());
    d.byte_of.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        d.byte_of.push_back(static_cast<std::uint32_t>(i));
        d.code_points.push_back(utf8::Next(s, i));
    }
    return d;
}

ShapedText Shape(FontFamily& family, std::string_view s, int size) {
    const DecodedText d = DecodeForShaping(s);
    return Shape(family, d.code_points, d.byte_of, size);
}

namespace {

/// Shapes the text and hands each glyph, in text order, to `sink`: the one pass that both the glyph
/// list and the clusters are made from.
template <class Sink>
void ShapeGlyphs(FontFamily& family, std::u32string_view cps, std::span<const std::uint32_t> byte_of,
                 int size, Sink&& sink) {
    if (cps.empty() || byte_of.size() != cps.size()) return;
    // A mark after a line feed has no base: it is shown on a space, as a mark with no base is, rather
    // than on the font's missing-glyph box for the line feed it is clustered with.
    std::u32string based;
    for (size_t i = 0; i + 1 < cps.size(); ++i) {
        if (!IsLineSeparator(cps[i]) || !ClingsToPrevious(cps[i + 1])) continue;
        if (based.empty()) based.assign(cps);
        based[i] = U' ';
    }
    if (!based.empty()) cps = based;
    std::vector<int> face(cps.size());
    for (size_t i = 0; i < cps.size(); ++i) {
        const bool cling = i > 0 && ClingsToPrevious(cps[i]) && family.face(face[i - 1]).Covers(cps[i]);
        face[i] = cling ? face[i - 1] : family.FaceFor(cps[i]);
    }

    hb_buffer_t* buffer = Buffer();
    for (size_t start = 0; start < cps.size();) {
        size_t end = start + 1;
        while (end < cps.size() && face[end] == face[start]) ++end;
        hb_buffer_clear_contents(buffer);
        hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(cps.data()),
                            static_cast<int>(cps.size()), static_cast<unsigned>(start),
                            static_cast<int>(end - start));
        hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
        hb_buffer_guess_segment_properties(buffer);
        family.face(face[start]).Shape(buffer, size);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
        for (unsigned g = 0; g < count; ++g) {
            ShapedGlyph glyph;
            glyph.face = face[start];
            glyph.index = info[g].codepoint;
            glyph.advance = pos[g].x_advance;
            glyph.x_offset = pos[g].x_offset;
            glyph.y_offset = pos[g].y_offset;
            glyph.cluster = byte_of[std::min<size_t>(info[g].cluster, byte_of.size() - 1)];
            glyph.unsafe_to_break =
                (hb_glyph_info_get_glyph_flags(&info[g]) & HB_GLYPH_FLAG_UNSAFE_TO_BREAK) != 0;
            sink(glyph);
        }
        start = end;
    }
}

/// Gathers glyphs, in text order, into clusters.
class ClusterList {
  public:
    explicit ClusterList(size_t expected) { out_.reserve(expected); }  // at most a cluster a glyph
    void Add(const ShapedGlyph& glyph) {
        if (out_.empty() || glyph.cluster > out_.back().begin) {  // (a cluster never goes back)
            Cluster c;
            c.begin = glyph.cluster;
            c.first_glyph = glyphs_;
            c.unsafe_to_break = glyph.unsafe_to_break;
            out_.push_back(c);
        }
        out_.back().advance += glyph.advance;
        ++out_.back().glyph_count;
        ++glyphs_;
    }
    std::vector<Cluster> Finish(size_t text_size) && {
        for (size_t i = 0; i < out_.size(); ++i)
            out_[i].end = i + 1 < out_.size() ? out_[i + 1].begin : static_cast<std::uint32_t>(text_size);
        return std::move(out_);
    }

  private:
    std::vector<Cluster> out_;
    size_t glyphs_ = 0;
};

}  // namespace

ShapedText Shape(FontFamily& family, std::u32string_view cps, std::span<const std::uint32_t> byte_of,
                 int size) {
    ShapedText out;
    out.glyphs.reserve(cps.size());
    ShapeGlyphs(family, cps, byte_of, size, [&](const ShapedGlyph& glyph) {
        out.width += glyph.advance;
        out.glyphs.push_back(glyph);
    });
    return out;
}

std::vector<Cluster> Clusters(const ShapedText& shaped, size_t text_size) {
    ClusterList clusters(shaped.glyphs.size());
    for (const ShapedGlyph& glyph : shaped.glyphs) clusters.Add(glyph);
    return std::move(clusters).Finish(text_size);
}

std::vector<Cluster> ShapeClusters(FontFamily& family, std::u32string_view cps,
                                   std::span<const std::uint32_t> byte_of, int size, size_t text_size) {
    ClusterList clusters(cps.size());
    ShapeGlyphs(family, cps, byte_of, size, [&](const ShapedGlyph& glyph) { clusters.Add(glyph); });
    return std::move(clusters).Finish(text_size);
}

std::vector<CharacterSpan> ClusterCharacters(const DecodedText& text, std::span<const Cluster> clusters) {
    std::vector<CharacterSpan> out;
    out.reserve(clusters.size());
    // Clusters cover the text in order.
    size_t i = 0;
    for (const Cluster& c : clusters) {
        while (i < text.byte_of.size() && text.byte_of[i] < c.begin) ++i;
        size_t j = i;
        while (j < text.byte_of.size() && text.byte_of[j] < c.end) ++j;
        out.push_back({i, j});
        i = j;
    }
    return out;
}

}  // namespace hollin::engine::ui
