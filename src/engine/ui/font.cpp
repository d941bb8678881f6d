/*
 * Turns font data into line metrics, glyph bitmaps and shaped text. A FontFace opens one font in
 * both FreeType, which measures and draws, and HarfBuzz, which shapes; a FontFamily is an ordered
 * list of faces that picks one for each character. Fonts builds families on first use from the
 * settings in FontCache and drops them when a setting changes, so a family reference from Default
 * or ForAsset must not be kept across such a change. Faces read from files come from a shared pool
 * and outlive the families, along with their caches.
 */
#include "engine/ui/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <stdexcept>

#include "engine/base/log.h"
#include "engine/base/process_local.h"
#include "engine/ui/machine_fonts.h"
#include "engine/ui/text_shaper.h"

namespace hollin::engine::ui {

namespace {

// The library serves the process; faces of any run are made from it, so a reset keeps it.
FT_Library Library() {
    // Made on the first call. If the start fails, the exception leaves the static unset and the
    // next call tries again.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) throw std::runtime_error("FreeType cannot start");
        return l;
    }();
    return lib;
}

// Applied before a size is used as a cache key, so 0 and -5 both share the entries of size 1.
int ClampSize(int size) {
    return std::clamp(size, 1, FontFamily::kMaxSize);
}

/// The largest font file read into memory.
constexpr std::uintmax_t kMaxFontFileBytes = 64u << 20;

Bytes ReadFontFile(const std::filesystem::path& path) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) throw std::runtime_error("cannot open the font file " + path.string() + ": " + ec.message());
    // Checked before the buffer is allocated, so a huge file costs no memory.
    if (size > kMaxFontFileBytes)
        throw std::runtime_error("the font file " + path.string() + " is larger than 64 MiB");
    std::ifstream in(path, std::ios::binary);
    Bytes bytes(static_cast<size_t>(size));
    // A file that has become shorter since its size was taken fails here instead of giving a
    // partly filled buffer.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        throw std::runtime_error("cannot read the font file " + path.string());
    return bytes;
}

}  // namespace

// ---- FontFace ----

struct FontFace::Handles {
    FT_Face ft = nullptr;
    hb_face_t* hb_face = nullptr;
    // The size last set on ft; -1 means none yet.
    int ft_size = -1;
    std::map<int, hb_font_t*> shapers;  // by size
    // Plans by segment properties: a plan does not depend on the size, and finding one in HarfBuzz's
    // own cache costs about as much as shaping a few characters.
    std::vector<std::pair<hb_segment_properties_t, hb_shape_plan_t*>> plans;
    std::map<int, LineMetrics> metrics;                      // by size
    std::unordered_map<std::uint64_t, GlyphBitmap> bitmaps;  // (size, subpixel, glyph)
    std::size_t bitmap_bytes = 0;

    // Releases what was made from the HarfBuzz face before the face itself. The null checks matter
    // when FromBytes throws halfway and drops a face that is only partly built.
    ~Handles() {
        for (auto& [props, plan] : plans) hb_shape_plan_destroy(plan);
        for (auto& [size, font] : shapers) hb_font_destroy(font);
        if (hb_face) hb_face_destroy(hb_face);
        if (ft) FT_Done_Face(ft);
    }
    // A FreeType face has one current size, shared by Metrics and Render, so both must come
    // through here before they read size metrics or load a glyph.
    FT_Face Sized(int size) {
        if (size != ft_size) {
            if (FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(size)) != 0)
                throw std::runtime_error("the font cannot be sized to " + std::to_string(size));
            // Recorded only after success, so a size that failed is tried again on the next call.
            ft_size = size;
        }
        return ft;
    }
};

std::shared_ptr<FontFace> FontFace::FromFile(const std::filesystem::path& path, int index) {
    return FromBytes(ReadFontFile(path), path.string(), index);
}

std::shared_ptr<FontFace> FontFace::FromBytes(Bytes bytes, const std::string& name, int index) {
    auto f = std::shared_ptr<FontFace>(new FontFace());
    // Stored before the libraries open the font: neither copies the bytes, so bytes_ must stay
    // unchanged for as long as the handles live.
    f->bytes_ = std::move(bytes);
    f->name_ = name;
    f->h_ = std::make_unique<Handles>();
    if (f->bytes_.empty() ||
        FT_New_Memory_Face(Library(), f->bytes_.data(), static_cast<FT_Long>(f->bytes_.size()), index,
                           &f->h_->ft) != 0)
        throw std::runtime_error("the font " + name + " is not a font FreeType can read");
    if (!FT_IS_SCALABLE(f->h_->ft))
        throw std::runtime_error("the font " + name + " has no outlines (only scalable fonts are drawn)");
    // HarfBuzz reads the same bytes; the face outlives its blob's users.
    hb_blob_t* blob =
        hb_blob_create(reinterpret_cast<const char*>(f->bytes_.data()),
                       static_cast<unsigned>(f->bytes_.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    f->h_->hb_face = hb_face_create(blob, static_cast<unsigned>(index));
    hb_blob_destroy(blob);
    return f;
}

FontFace::~FontFace() = default;

bool FontFace::Covers(char32_t cp) const {
    // Glyph index 0 is the missing-glyph box, so it means the character is not covered.
    return FT_Get_Char_Index(h_->ft, cp) != 0;
}

// The buffer is a hb_buffer_t that already holds its text and segment properties, since the plan
// is chosen by them. Shaping works in place and replaces the characters with positioned glyphs.
void FontFace::Shape(void* buffer, int size) {
    size = ClampSize(size);
    auto it = h_->shapers.find(size);
    if (it == h_->shapers.end()) {
        hb_font_t* font = hb_font_create(h_->hb_face);
        hb_ot_font_set_funcs(font);  // advances, kerning and substitutions from the font's own tables
        // Makes HarfBuzz answer in 1/64 pixel: at size 16 the scale is 1024, so an advance of half
        // an em comes back as 512, which is 8 pixels.
        hb_font_set_scale(font, size * 64, size * 64);
        it = h_->shapers.emplace(size, font).first;
    }
    hb_font_t* font = it->second;
    auto* b = static_cast<hb_buffer_t*>(buffer);
    hb_segment_properties_t props;
    hb_buffer_get_segment_properties(b, &props);
    for (auto& [known, plan] : h_->plans)
        if (hb_segment_properties_equal(&known, &props)) {
            hb_shape_plan_execute(plan, font, b, nullptr, 0);
            return;
        }
    // With the list full, hb_shape finds a plan by itself, so new scripts or languages still shape
    // while the list stays bounded.
    if (h_->plans.size() == kMaxShapePlans) {
        hb_shape(font, b, nullptr, 0);
        return;
    }
    hb_shape_plan_t* plan = hb_shape_plan_create_cached(h_->hb_face, &props, nullptr, 0, nullptr);
    // The list owns the plan from here on; ~Handles releases it.
    h_->plans.emplace_back(props, plan);
    hb_shape_plan_execute(plan, font, b, nullptr, 0);
}

LineMetrics FontFace::Metrics(int size) {
    size = ClampSize(size);
    if (auto it = h_->metrics.find(size); it != h_->metrics.end()) return it->second;
    FT_Face face = h_->Sized(size);
    LineMetrics m;
    // FreeType gives 1/64 pixels; adding 32 before the shift rounds to the nearest whole pixel. An
    // ascender of 950 (14.8 pixels) becomes 982 >> 6 = 15.
    m.ascender = static_cast<int>((face->size->metrics.ascender + 32) >> 6);
    // FreeType's descender is normally negative, below the baseline. It is negated first, so -250
    // is stored as 4.
    m.descender = static_cast<int>((-face->size->metrics.descender + 32) >> 6);
    m.lineHeight = static_cast<int>((face->size->metrics.height + 32) >> 6);
    h_->metrics.emplace(size, m);
    return m;
}

// The reference points into the cache and holds until a later call for another glyph empties it.
// Adding entries alone does not move the bitmaps.
const GlyphBitmap& FontFace::Render(std::uint32_t glyph, int size, int subpixel) {
    size = ClampSize(size);
    subpixel = std::clamp(subpixel, 0, kSubpixelSteps - 1);
    // The glyph takes the low 32 bits, the subpixel step starts at bit 32 and the size at bit 40,
    // so the three cannot overlap while the step stays below 256.
    const std::uint64_t key =
        static_cast<std::uint64_t>(size) << 40 | static_cast<std::uint64_t>(subpixel) << 32 | glyph;
    if (auto it = h_->bitmaps.find(key); it != h_->bitmaps.end()) return it->second;
    // Stays empty when the glyph cannot be loaded or drawn. The empty bitmap is cached too, so the
    // failure is not repeated on every draw.
    GlyphBitmap out;
    FT_Face face = h_->Sized(size);
    // Light hinting moves outlines vertically only, so horizontal positions keep their fractions.
    if (FT_Load_Glyph(face, glyph, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) == 0 &&
        face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        // Outline units are 1/64 pixel. If there were 4 steps, step 1 would shift the outline
        // right by 16 units, a quarter of a pixel.
        FT_Outline_Translate(&face->glyph->outline, subpixel * 64 / kSubpixelSteps, 0);
        if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_LIGHT) == 0 &&
            face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            const FT_Bitmap& b = face->glyph->bitmap;
            out.left = face->glyph->bitmap_left;
            out.top = face->glyph->bitmap_top;
            out.width = static_cast<int>(b.width);
            out.height = static_cast<int>(b.rows);
            // A width of 13 gives a pitch of 16, and a width of 16 stays 16.
            out.pitch = (out.width + 3) / 4 * 4;  // rows of whole 32-bit words, as the painter reads them
            out.coverage.assign(static_cast<size_t>(out.pitch) * out.height, 0);
            // Copied row by row because FreeType's pitch may differ from ours; the padding bytes
            // keep the zeros from assign.
            for (int row = 0; row < out.height; ++row)
                std::copy_n(b.buffer + static_cast<std::ptrdiff_t>(row) * b.pitch, out.width,
                            out.coverage.begin() + static_cast<std::ptrdiff_t>(row) * out.pitch);
        }
    }
    // Many sizes of a large script's glyphs would otherwise grow without end.
    const std::size_t bytes = out.coverage.size() + sizeof(GlyphBitmap) + sizeof(key);
    // The whole cache goes at once, and glyphs still in use are drawn again when asked for. The
    // test comes before the insert, so the new bitmap is never the one thrown away.
    if (h_->bitmap_bytes + bytes > kMaxGlyphBytes) {
        h_->bitmaps.clear();
        h_->bitmap_bytes = 0;
    }
    h_->bitmap_bytes += bytes;
    return h_->bitmaps.emplace(key, std::move(out)).first->second;
}

// ---- FontFamily ----

namespace {

/// Faces by file and index, shared by the families that use them (the default faces, machine fallbacks).
struct FacePool {
    // Keyed by the path as written: two spellings of one file give two faces.
    std::map<std::pair<std::string, int>, std::shared_ptr<FontFace>> by_file;

    std::shared_ptr<FontFace> Get(const FontLocation& at) {
        const auto key = std::make_pair(at.file.string(), at.index);
        auto it = by_file.find(key);
        // FromFile throws before anything is stored, so an unreadable file is tried again on the
        // next request.
        if (it == by_file.end()) it = by_file.emplace(key, FontFace::FromFile(at.file, at.index)).first;
        return it->second;
    }
};

struct FontCache {
    std::vector<std::filesystem::path> files;  // the setting; empty: the default families
    std::filesystem::path bundled;             // an installed player's own font folder
    bool machine_fallback = true;
    FacePool pool;
    std::vector<std::shared_ptr<FontFace>> default_faces;
    std::unique_ptr<FontFamily> default_family;
    std::map<int, std::unique_ptr<FontFamily>> by_asset;  // instance id of the font asset

    /// Drops the families made from the settings, for new settings to take effect.
    void ForgetFamilies() {
        default_faces.clear();
        default_family.reset();
        by_asset.clear();
    }
};

FontCache& Cache() {
    // A reset puts the settings back and forgets the families of the run's font assets. Faces read
    // from files stay with their glyph caches (the same files in every run, and slow to read), and so
    // does the default family, unless the settings it was made from had changed.
    static ProcessLocal<FontCache> c{
        ProcessState::Stage::Engine, [](FontCache& cache) {
            // Must come before the settings are put back below, since it tells from them whether
            // the families were made with other settings.
            if (!cache.files.empty() || !cache.bundled.empty() || !cache.machine_fallback)
                cache.ForgetFamilies();
            cache.by_asset.clear();
            cache.files.clear();
            cache.bundled.clear();
            cache.machine_fallback = true;
        }};
    return *c;
}

struct DefaultFont {
    const char* family;
    const char* file;  // its name in an installed player's font folder
};
// The order counts: FaceFor takes the first face that covers a character, so DejaVu Sans wins
// where both fonts have it.
constexpr std::array<DefaultFont, 2> kDefaultFonts = {
    {{"DejaVu Sans", "DejaVuSans.ttf"}, {"WenQuanYi Micro Hei", "wqy-microhei.ttc"}}};

/// Where the default faces are read from: the setting, or each default font from the bundled folder
/// or the machine.
std::vector<FontLocation> DefaultLocations() {
    const FontCache& c = Cache();
    std::vector<FontLocation> out;
    // Named files replace both default fonts entirely, and the first face of each file is used.
    if (!c.files.empty()) {
        for (const auto& file : c.files) out.push_back({file, 0});
        return out;
    }
    for (const DefaultFont& font : kDefaultFonts) {
        std::error_code ec;
        const std::filesystem::path bundled = c.bundled / font.file;
        // Without the empty check, the bare file name would be looked for in the working
        // directory. The error code keeps a failed lookup from throwing, so the machine's fonts
        // are tried next.
        if (!c.bundled.empty() && std::filesystem::is_regular_file(bundled, ec)) {
            out.push_back({bundled, 0});
        } else if (const auto at = MachineFonts::ByFamily(font.family)) {
            out.push_back(*at);
        } else {
            // Each default font is required; one that is missing fails the whole list.
            throw std::runtime_error(
                std::string("no default font: \"") + font.family + "\" (" + font.file +
                ") is neither in the player's own font folder nor installed (install "
                "fonts-dejavu-core and fonts-wqy-microhei, or name font files with --font)");
        }
    }
    return out;
}

const std::vector<std::shared_ptr<FontFace>>& DefaultFaces() {
    auto& c = Cache();
    if (c.default_faces.empty()) {
        // Filled locally and moved in at the end: if a later font throws, default_faces stays
        // empty and the next call starts over instead of using half a list.
        std::vector<std::shared_ptr<FontFace>> faces;
        for (const FontLocation& at : DefaultLocations()) {
            faces.push_back(c.pool.Get(at));
            Log::Info("default font " + at.file.string());
        }
        c.default_faces = std::move(faces);
    }
    return c.default_faces;
}

}  // namespace

FontFamily::FontFamily(std::vector<std::shared_ptr<FontFace>> faces)
    : faces_(std::move(faces)), own_faces_(faces_.size()) {
    if (faces_.empty()) throw std::runtime_error("a font family needs a face");
    if (faces_.size() > kMaxFaces)
        throw std::runtime_error("a font family has at most " + std::to_string(kMaxFaces) + " faces, not " +
                                 std::to_string(faces_.size()));
}

FontFamily::~FontFamily() = default;

// Answers are remembered in two places: a flat table for characters below 0x10000, where -1 means
// not asked yet, and a map for the rest. Faces are only ever appended, so a remembered index stays
// right.
int FontFamily::FaceFor(char32_t cp) {
    if (cp < 0x10000) {
        if (face_of_plane0_.empty()) face_of_plane0_.assign(0x10000, -1);
        if (face_of_plane0_[cp] >= 0) return face_of_plane0_[cp];
    } else if (auto it = face_of_.find(cp); it != face_of_.end()) {
        return it->second;
    }
    // A dropped answer is simply worked out again when next needed.
    if (face_of_.size() >= MachineFonts::kMaxCachedCharacters) face_of_.clear();
    int found = -1;
    for (size_t i = 0; i < faces_.size() && found < 0; ++i)
        if (faces_[i]->Covers(cp)) found = static_cast<int>(i);
    // The difference is the number of machine faces already taken: 5 faces with 3 of its own means
    // 2. At the limit, no further machine font is looked up.
    if (found < 0 && Fonts::MachineFallback() && faces_.size() - own_faces_ < kMaxFallbackFaces) {
        if (const auto at = MachineFonts::Covering(cp)) {
            try {
                std::shared_ptr<FontFace> face = Cache().pool.Get(*at);
                // The pool returns the same pointer for the same file and index, so this finds a
                // machine face that the family already has and keeps it from being added twice.
                auto same = std::find(faces_.begin(), faces_.end(), face);
                if (same == faces_.end()) {
                    faces_.push_back(face);
                    same = faces_.end() - 1;
                }
                // The face itself is asked again, because its own character map decides what can
                // be drawn.
                if ((*same)->Covers(cp)) found = static_cast<int>(same - faces_.begin());
            } catch (const std::exception& e) {
                // A bad fallback font must not stop the text: the character falls through to face
                // 0, and that answer is remembered, so it does not repeat the warning while
                // cached.
                Log::Warning(std::string("a fallback font cannot be read: ") + e.what());
            }
        }
    }
    if (found < 0) found = 0;  // the first face's missing-glyph box
    if (cp < 0x10000)
        face_of_plane0_[cp] = static_cast<std::int8_t>(found);
    else
        face_of_.emplace(cp, found);
    return found;
}

LineMetrics FontFamily::Metrics(int size) {
    // Line metrics come from the first face alone, so a fallback character does not change the
    // line height.
    return faces_.front()->Metrics(size);
}

float FontFamily::MeasureAdvance(std::string_view s, int size) {
    // The text is shaped as a whole, so kerning and ligatures count in the width.
    return ToPixels(Shape(*this, s, size).width);
}

// ---- Fonts ----

std::vector<std::filesystem::path> Fonts::DefaultFiles() {
    std::vector<std::filesystem::path> out;
    // Only locations are looked up and no face is opened, but a missing default font throws here
    // too.
    for (const FontLocation& at : DefaultLocations()) out.push_back(at.file);
    return out;
}

void Fonts::SetDefaultFiles(std::vector<std::filesystem::path> files) {
    auto& c = Cache();
    // An equal list returns early, which keeps the families and the references to them alive.
    if (c.files == files) return;
    c.files = std::move(files);
    c.ForgetFamilies();
}

void Fonts::SetBundledFolder(std::filesystem::path folder) {
    auto& c = Cache();
    if (c.bundled == folder) return;
    c.bundled = std::move(folder);
    c.ForgetFamilies();
}

void Fonts::SetMachineFallback(bool on) {
    auto& c = Cache();
    if (c.machine_fallback == on) return;
    c.machine_fallback = on;
    // Families that took machine faces (or were refused them) answer afresh.
    c.default_family.reset();
    // default_faces can stay, since machine faces are added to each family's own list and never to
    // that one.
    c.by_asset.clear();
}

bool Fonts::MachineFallback() {
    return Cache().machine_fallback;
}

FontFamily& Fonts::Default() {
    auto& c = Cache();
    // The family gets its own copy of the list; the faces in it are shared.
    if (!c.default_family) c.default_family = std::make_unique<FontFamily>(DefaultFaces());
    return *c.default_family;
}

FontFamily& Fonts::ForAsset(const Font& font) {
    auto& c = Cache();
    auto it = c.by_asset.find(font.InstanceId());
    if (it == c.by_asset.end()) {
        // The asset's face goes first, so it wins for characters it covers and sets the line
        // metrics; the default faces fill in the rest. Its bytes are copied because the face needs
        // them for its whole life, and it is not put in the pool.
        std::vector<std::shared_ptr<FontFace>> faces{
            FontFace::FromBytes(Bytes(font.data().begin(), font.data().end()), font.Name())};
        for (const auto& f : DefaultFaces()) faces.push_back(f);
        it = c.by_asset.emplace(font.InstanceId(), std::make_unique<FontFamily>(std::move(faces))).first;
    }
    return *it->second;
}

}  // namespace hollin::engine::ui
