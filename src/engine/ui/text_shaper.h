#pragma once
// Shaping: the glyphs that draw a UTF-8 text with a font family at a pixel size, and where they go.
//
// The text is decoded by the engine's UTF-8 decoder and cut into runs of characters that one face of
// the family draws (fallback by glyph coverage; combining marks and joiners stay with the character
// before them); HarfBuzz shapes each run with the text around it as context, with the face's own
// kerning, ligatures and positioning, left to right. Advances and offsets are 26.6 fixed point (1/64
// pixel); their sums are exact in a float. Main thread only.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/line_breaks.h"

namespace hollin::engine::ui {

class FontFamily;

/// A 26.6 fixed-point length in pixels.
inline float ToPixels(std::int32_t fixed) {
    return static_cast<float>(fixed) / 64.0f;
}

struct ShapedGlyph {
    int face = 0;             // in the family
    std::uint32_t index = 0;  // the glyph in its face
    std::int32_t advance = 0;
    std::int32_t x_offset = 0;
    std::int32_t y_offset = 0;  // up
    /// The byte offset in the text of the first character of the glyph's cluster (the characters it
    /// cannot be separated from).
    std::uint32_t cluster = 0;
    /// Breaking the line before this glyph's cluster would change how the text around it is shaped
    /// (kerning or a ligature across the break), so the parts must be shaped again alone.
    bool unsafe_to_break = false;
};

struct ShapedText {
    /// In text order, left to right; clusters never decrease.
    std::vector<ShapedGlyph> glyphs;
    /// The sum of the advances.
    std::int32_t width = 0;
};

/// Shapes the text on one line (line feeds are shaped like other characters).
ShapedText Shape(FontFamily& family, std::string_view utf8, int size);
/// The same for a text already decoded: `byte_of[i]` is where code point i starts in the text, the
/// value its glyphs' clusters take.
ShapedText Shape(FontFamily& family, std::u32string_view code_points, std::span<const std::uint32_t> byte_of,
                 int size);

/// A UTF-8 text decoded for shaping: its code points and where each starts.
struct DecodedText {
    std::u32string code_points;
    std::vector<std::uint32_t> byte_of;
};
DecodedText DecodeForShaping(std::string_view utf8);

/// One cluster of a shaped text: the bytes [begin, end) of the text and their glyphs' advance.
struct Cluster {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    std::int32_t advance = 0;
    size_t first_glyph = 0;
    size_t glyph_count = 0;
    bool unsafe_to_break = false;
};

/// The clusters of a text shaped from `text_size` bytes, in order.
std::vector<Cluster> Clusters(const ShapedText& shaped, size_t text_size);
/// The clusters of a decoded text of `text_size` bytes as Shape and Clusters give them, without
/// keeping the glyphs (for measuring: their first_glyph counts the glyphs that were not kept).
std::vector<Cluster> ShapeClusters(FontFamily& family, std::u32string_view code_points,
                                   std::span<const std::uint32_t> byte_of, int size, size_t text_size);
/// Where each cluster's characters are in the decoded text it was shaped from.
std::vector<CharacterSpan> ClusterCharacters(const DecodedText& text, std::span<const Cluster> clusters);

}  // namespace hollin::engine::ui
