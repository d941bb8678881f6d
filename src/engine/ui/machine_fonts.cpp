/*
 * Finds installed font files through fontconfig, either by family name or by a character the font
 * must contain. Both lookups build a pattern, complete it with the same regular upright request,
 * query one shared configuration and reduce the chosen font to a file and face index. An empty
 * result means no suitable font, while a configuration that cannot be loaded throws.
 */
#include "engine/ui/machine_fonts.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace hollin::engine::ui {

namespace {

struct ConfigDeleter {
    void operator()(FcConfig* c) const {
        FcConfigDestroy(c);
        FcFini();
    }
};

FcConfig* Config() {
    // Loaded once: reading the machine's font list takes a while, and it does not change under a run.
    static std::unique_ptr<FcConfig, ConfigDeleter> config = [] {
        FcConfig* c = FcInitLoadConfigAndFonts();
        // Throwing leaves the static uninitialised, so the next call tries to load again.
        if (!c) throw std::runtime_error("fontconfig cannot read the machine's font configuration");
        return std::unique_ptr<FcConfig, ConfigDeleter>(c);
    }();
    return config.get();
}

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
// Destroying the set also releases the patterns in it, so they are never destroyed one by one.
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
struct CharSetDeleter {
    void operator()(FcCharSet* c) const { FcCharSetDestroy(c); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

std::optional<FontLocation> LocationOf(FcPattern* font) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) return std::nullopt;
    int index = 0;
    // The index stays 0, the first face, when the pattern has none.
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    return FontLocation{reinterpret_cast<const char*>(file), index};
}

// A font can carry several family names, for instance in different languages, so each is compared,
// ignoring case, until the list runs out.
bool HasFamily(FcPattern* font, std::string_view family) {
    FcChar8* name = nullptr;
    const std::string wanted(family);
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(wanted.c_str())) == 0) return true;
    return false;
}

/// Asks for the regular upright face, and completes the pattern as the machine's configuration does.
void AskRegular(FcConfig* config, FcPattern* pattern) {
    // Weight and slant are added before the substitutions because the default step fills in only
    // what is still unset.
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
}

}  // namespace

std::optional<FontLocation> MachineFonts::ByFamily(std::string_view family) {
    FcConfig* config = Config();
    Pattern pattern(FcPatternCreate());
    const std::string name(family);
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    AskRegular(config, pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(config, pattern.get(), &result));
    // fontconfig always answers with some font; only one of the family asked for will do.
    if (!match || !HasFamily(match.get(), family)) return std::nullopt;
    return LocationOf(match.get());
}

std::optional<FontLocation> MachineFonts::Covering(char32_t code_point) {
    // What the machine's fonts hold is the same for every run of the process: kept across resets.
    static std::unordered_map<char32_t, std::optional<FontLocation>> cache;
    // Empty results are cached too, so a character that no font covers is not searched for again.
    if (auto it = cache.find(code_point); it != cache.end()) return it->second;
    if (cache.size() >= kMaxCachedCharacters) cache.clear();

    std::optional<FontLocation> found;
    FcConfig* config = Config();
    std::unique_ptr<FcCharSet, CharSetDeleter> chars(FcCharSetCreate());
    FcCharSetAddChar(chars.get(), code_point);
    Pattern pattern(FcPatternCreate());
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, chars.get());
    AskRegular(config, pattern.get());
    FcResult result = FcResultNoMatch;
    // FcFalse keeps the full sorted list; trimming would drop fonts that add no coverage beyond
    // earlier ones.
    std::unique_ptr<FcFontSet, FontSetDeleter> fonts(
        FcFontSort(config, pattern.get(), FcFalse, nullptr, &result));
    // The list runs from closest match down, but coverage is only one of the sorting criteria, so
    // each font's character set is checked. The first that has the character and a file wins.
    for (int i = 0; fonts && i < fonts->nfont && !found; ++i) {
        FcCharSet* has = nullptr;
        if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch || !has) continue;
        if (FcCharSetHasChar(has, code_point)) found = LocationOf(fonts->fonts[i]);
    }
    cache.emplace(code_point, found);
    return found;
}

}  // namespace hollin::engine::ui
