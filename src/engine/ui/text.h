#pragma once
// Text: a UTF-8 string drawn with a font family at a pixel size, aligned in its rectangle.
//
// The text is shaped once (text_shaper.h: kerning, ligatures, fallback between faces, positions in
// 1/64 pixel) and its lines filled from the Unicode line-breaking opportunities (line_breaks.h): lines
// end at line feeds and, with horizontalOverflow Wrap, where the next word would pass the rectangle's
// width; spaces at the end of a wrapped line take no room; a word wider than the line is broken
// between its clusters. The preferred width is the widest line with no wrapping (the sum of the shaped
// advances); the preferred height is the height of the lines as wrapped at the current width. Text
// beyond kMaxCodePoints is neither measured nor drawn. Lines below the rectangle are dropped with
// verticalOverflow Truncate. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/asset.h"
#include "engine/bundles/asset_ref.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/line_breaks.h"
#include "engine/ui/text_shaper.h"

namespace hollin::engine::ui {

/// Horizontal and vertical alignment: Upper/Middle/Lower x Left/Center/Right.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

/// A glyph on a line: where its origin is, in 1/64 pixel from the line's start (x right, y up).
struct PlacedGlyph {
    int face = 0;
    std::uint32_t index = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
};

struct TextLine {
    std::vector<PlacedGlyph> glyphs;
    /// The bytes of the text the line shows, [begin, end) (without the spaces and line feed that end it).
    size_t begin = 0, end = 0;
    /// In pixels, a multiple of 1/64.
    float width = 0;
};

class Text : public Graphic {
  public:
    static constexpr size_t kMaxCodePoints = 65536;

    std::string TypeName() const override { return "Text"; }

    std::string text;
    /// A font asset; none uses the default family.
    AssetRef<Font> font;
    int fontSize = 14;
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

    /// The family that draws this text.
    FontFamily& family() const;
    /// The lines of the text at a wrapping width (ignored without wrapping).
    std::vector<TextLine> Lines(float width) const;
    /// Baseline-to-baseline distance in pixels.
    float LineHeight() const;

    float preferredWidth() const override;
    float preferredHeight() const override;
    float minWidth() const override { return 0; }
    float minHeight() const override { return 0; }
    void PaintShape(DrawTarget& painter, const PaintContext& ctx, Vector2 offset, Color color) const override;

  private:
    /// The text shaped and cut into clusters, kept while text, size and family stay.
    struct Shaped {
        std::string text;
        int size = -1;
        const FontFamily* family = nullptr;
        std::vector<ShapedGlyph> glyphs;
        std::vector<Cluster> clusters;
        std::vector<FitUnit> units;  // one a cluster
        float widest = 0;            // the widest line without wrapping
    };
    /// The lines at a width, kept while the shaping and the width stay.
    struct Wrapped {
        float width = -1;
        bool wrap = false;
        bool valid = false;
        std::vector<TextLine> lines;
    };
    const Shaped& CachedShape() const;
    const std::vector<TextLine>& CachedLines(float width) const;
    mutable Shaped shaped_;
    mutable Wrapped wrapped_;
};

}  // namespace hollin::engine::ui
