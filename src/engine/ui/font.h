#pragma once
// Fonts: faces read by FreeType (outlines, rendering, vertical metrics) and HarfBuzz (shaping, from
// the fonts' own tables), and families of faces that fall back by glyph coverage.
//
// A family is a list of faces; a character is drawn by the first face that has a glyph for it. When
// none has, the machine's fonts are asked through fontconfig for one that has (when machine fallback
// is on, the default), and that face joins the end of the family; when none is found the first face's
// missing-glyph box is drawn. The default family is DejaVu Sans for Latin text with WenQuanYi Micro
// Hei for CJK, the installed player's own copies or the machine's found by family name through
// fontconfig, so that what the usual text looks like does not depend on which other fonts a machine
// has; the font files are a setting (Fonts::SetDefaultFiles, the player's --font). A font asset (a ".ttf" in
// a bundle) makes a family of its own face with the default faces behind it.
//
// Positions are in 26.6 fixed point (1/64 pixel): HarfBuzz shapes at the pixel size times 64, so
// advances and kerning keep their fractions, and a sum of them is exact in a float. Glyphs are
// rendered with light (vertical-only) hinting at a quarter-pixel horizontal offset, so text placed at
// a fraction of a pixel keeps its spacing. Sizes are clamped to 1..kMaxSize. Main thread only
// (FreeType and HarfBuzz objects are not shared between threads).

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

/// Quarter pixels: the horizontal offsets a glyph is rendered at.
inline constexpr int kSubpixelSteps = 4;

class FontFamily {
  public:
    static constexpr int kMaxSize = 512;
    /// Faces a family is made with, at most, and faces the machine may add to it by fallback.
    static constexpr size_t kMaxFaces = 64;
    static constexpr size_t kMaxFallbackFaces = 16;

    /// Faces in order, 1..kMaxFaces of them. Throws std::runtime_error otherwise.
    explicit FontFamily(std::vector<std::shared_ptr<FontFace>> faces);
    ~FontFamily();
    FontFamily(const FontFamily&) = delete;
    FontFamily& operator=(const FontFamily&) = delete;

    /// The index of the face that draws `code_point`: the first face with a glyph for it, a machine
    /// font that has one (added to the family), or 0.
    int FaceFor(char32_t code_point);
    FontFace& face(int index) const { return *faces_[static_cast<size_t>(index)]; }
    size_t faceCount() const { return faces_.size(); }

    /// The first face's vertical metrics at a size.
    LineMetrics Metrics(int size);
    /// The sum of the shaped advances of a UTF-8 text on one line, in pixels (a multiple of 1/64).
    float MeasureAdvance(std::string_view utf8, int size);

  private:
    std::vector<std::shared_ptr<FontFace>> faces_;
    size_t own_faces_;  // faces given at construction; those after them came by fallback
    std::vector<std::int8_t> face_of_plane0_;  // the face of each character below U+10000; -1: not looked up
    std::unordered_map<char32_t, int> face_of_;  // of the others
    std::map<int, LineMetrics> metrics_;
};

/// One font file, open in FreeType and in HarfBuzz over the same bytes.
class FontFace {
  public:
    /// Throws std::runtime_error naming the file or asset when it is not a font.
    static std::shared_ptr<FontFace> FromFile(const std::filesystem::path& path, int index = 0);
    static std::shared_ptr<FontFace> FromBytes(Bytes bytes, const std::string& name, int index = 0);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& name() const { return name_; }
    /// Whether the face has a glyph for the character.
    bool Covers(char32_t code_point) const;
    /// The glyph rendered at a size and a horizontal offset of `subpixel` quarter pixels. Rendered
    /// glyphs are kept, up to kMaxGlyphBytes of coverage a face (then the face starts again), so the
    /// reference is valid until the next Render of the face.
    const GlyphBitmap& Render(std::uint32_t glyph, int size, int subpixel);
    static constexpr std::size_t kMaxGlyphBytes = std::size_t{32} << 20;
    LineMetrics Metrics(int size);
    /// Shapes a HarfBuzz buffer (an hb_buffer_t holding one segment, its properties set) at a size,
    /// with the face's own tables and a shaping plan kept for the segment's properties (up to
    /// kMaxShapePlans a face; past them the plan is made for the call).
    void Shape(void* buffer, int size);
    static constexpr std::size_t kMaxShapePlans = 8;  // a face's scripts in one game's texts

  private:
    FontFace() = default;
    struct Handles;
    std::unique_ptr<Handles> h_;
    Bytes bytes_;
    std::string name_;
};

class Fonts {
  public:
    /// The default family. Throws std::runtime_error when a default font cannot be found or read
    /// (the message says which fonts were looked for).
    static FontFamily& Default();
    /// The family of a font asset: its face, then the default faces. Cached per asset.
    static FontFamily& ForAsset(const Font& font);
    /// The default font files, in fallback order: the setting, or else DejaVu Sans and WenQuanYi
    /// Micro Hei, each from the bundled folder (an installed player's own copies, DejaVuSans.ttf and
    /// wqy-microhei.ttc) when it holds it, or as fontconfig finds it by name. Throws as Default when
    /// one is missing.
    static std::vector<std::filesystem::path> DefaultFiles();
    /// Sets the default font files (empty: back to DejaVu Sans and WenQuanYi Micro Hei); families made
    /// before are dropped. A per-run setting.
    static void SetDefaultFiles(std::vector<std::filesystem::path> files);
    /// The folder an installed player carries its fonts in; empty: the machine's only. A per-run
    /// setting, made before the first text is measured.
    static void SetBundledFolder(std::filesystem::path folder);
    /// Whether characters that no face of a family has are looked for among the machine's fonts
    /// (default on). A per-run setting; off, such characters draw as the missing-glyph box.
    static void SetMachineFallback(bool on);
    static bool MachineFallback();
};

}  // namespace hollin::engine::ui
