#pragma once
// Text: a UTF-8 string drawn with a font family at a pixel size, aligned in its rectangle.
//
// Lines break at line feeds and, with horizontalOverflow Wrap, where the next word would pass the
// rectangle's width: after spaces, and between CJK characters (which need no spaces); a word wider
// than the line is broken between characters. The preferred width is the widest line with no
// wrapping (the sum of the glyph advances); the preferred height is the height of the lines as
// wrapped at the current width. Text beyond kMaxCodePoints is neither measured nor drawn. Lines below
// the rectangle are dropped with verticalOverflow Truncate. Main thread only.

#include <string>
#include <vector>

#include "engine/base/asset.h"
#include "engine/bundles/asset_ref.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"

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

struct TextLine {
    std::vector<Glyph> glyphs;
    std::vector<char32_t> code_points;
    int width = 0;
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
    struct Cache {
        std::string text;
        int size = -1;
        const FontFamily* family = nullptr;
        float width = -1;
        bool wrap = false;
        std::vector<TextLine> lines;
    };
    const std::vector<TextLine>& CachedLines(float width) const;
    mutable Cache cache_;
};

}  // namespace hollin::engine::ui
