#pragma once
// Fonts and glyph metrics, through FreeType.
//
// A font family is a primary face and fallback faces: a code point is drawn by the first face that
// has a glyph for it (FreeType answers glyph index 0 without an error for a missing glyph, so each
// face is asked in turn); when none has one, the primary face's glyph 0 (its "missing" box) is used.
// The default family is DejaVu Sans for Latin text with WenQuanYi Micro Hei for CJK, from the
// system's font folders. A font asset (a ".ttf" in a bundle) makes a family of its own face with the
// default faces as fallbacks.
//
// Advances are whole pixels: the hinted advance of the glyph at the pixel size, rounded. Layout and
// drawing use the same numbers, so measured and drawn text agree. Sizes are clamped to 1..kMaxSize.
// Main thread only (FreeType faces are not shared between threads).

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/asset.h"

namespace hollin::engine::ui {

class FontFace;

struct Glyph {
    /// Index of the face in its family that draws it.
    int face = 0;
    std::uint32_t index = 0;
    /// Horizontal advance in whole pixels.
    int advance = 0;
};

/// A rendered glyph: its coverage bitmap and where it sits relative to the pen on the baseline.
struct GlyphBitmap {
    int left = 0;  // from the pen to the bitmap's left edge
    int top = 0;   // from the baseline up to the bitmap's top edge
    int width = 0, height = 0, pitch = 0;
    std::vector<std::uint8_t> coverage;
};

struct LineMetrics {
    int ascender = 0;    // above the baseline
    int descender = 0;   // below it (positive)
    int lineHeight = 0;  // baseline to baseline
};

class FontFamily {
  public:
    static constexpr int kMaxSize = 512;

    /// Faces in order; at least one must open. Throws std::runtime_error naming what failed.
    explicit FontFamily(std::vector<std::shared_ptr<FontFace>> faces);

    Glyph Lookup(char32_t code_point, int size);
    /// The primary face's vertical metrics at a size.
    LineMetrics Metrics(int size);
    const GlyphBitmap& Render(const Glyph& g, int size);
    /// The sum of the advances of a UTF-8 text (no line breaks taken into account).
    int MeasureAdvance(std::string_view utf8, int size);

    const std::vector<std::shared_ptr<FontFace>>& faces() const { return faces_; }

  private:
    std::vector<std::shared_ptr<FontFace>> faces_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;         // (size, code point)
    std::unordered_map<std::uint64_t, GlyphBitmap> bitmaps_;  // (face, size, index)
    std::map<int, LineMetrics> metrics_;
};

class Fonts {
  public:
    /// DejaVu Sans with WenQuanYi Micro Hei behind it. Throws std::runtime_error when no default font
    /// file can be found (the message says which files were looked for).
    static FontFamily& Default();
    /// The family of a font asset: its face, then the default faces. Cached per asset.
    static FontFamily& ForAsset(const Font& font);
    /// The default font files, in fallback order (for tests that measure with FreeType directly): each
    /// looked for in the bundled folder first (an installed player's own copies), then in the system's.
    static std::vector<std::filesystem::path> DefaultFiles();
    /// The folder an installed player carries its fonts in; empty: the system's only. Set before the
    /// first text is measured.
    static void SetBundledFolder(std::filesystem::path folder);
};

/// Decodes the next code point of UTF-8 text at `i`, advancing `i`; invalid bytes read as U+FFFD.
char32_t NextCodePoint(std::string_view s, size_t& i);

}  // namespace hollin::engine::ui
