#pragma once
// The machine's fonts, through fontconfig: a font file by family name, and a font that has a glyph for
// a character. Answers are cached for the process (at most kMaxCachedCharacters characters; the cache
// starts again beyond that). Main thread only.

#include <filesystem>
#include <optional>
#include <string_view>

namespace hollin::engine::ui {

struct FontLocation {
    std::filesystem::path file;
    int index = 0;  // the face in a collection (.ttc)
};

class MachineFonts {
  public:
    static constexpr size_t kMaxCachedCharacters = 65536;

    /// The regular face of the family of exactly this name (compared without case), or none.
    static std::optional<FontLocation> ByFamily(std::string_view family);
    /// A face that has a glyph for the character, the one fontconfig ranks first, or none.
    static std::optional<FontLocation> Covering(char32_t code_point);
};

}  // namespace hollin::engine::ui
