#include "engine/ui/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <stdexcept>

#include "engine/base/log.h"
#include "engine/base/process_local.h"

namespace hollin::engine::ui {

namespace {

// The library serves the process; faces of any run are made from it, so a reset keeps it.
FT_Library Library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) throw std::runtime_error("FreeType cannot start");
        return l;
    }();
    return lib;
}

int ClampSize(int size) {
    return std::clamp(size, 1, FontFamily::kMaxSize);
}

}  // namespace

/// One FreeType face, with the bytes it reads from when it was opened from memory.
class FontFace {
  public:
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
    static std::shared_ptr<FontFace> FromFile(const std::filesystem::path& path) {
        auto f = std::shared_ptr<FontFace>(new FontFace());
        if (FT_New_Face(Library(), path.c_str(), 0, &f->face_) != 0)
            throw std::runtime_error("cannot open the font file " + path.string());
        return f;
    }
    static std::shared_ptr<FontFace> FromBytes(Bytes bytes, const std::string& name) {
        auto f = std::shared_ptr<FontFace>(new FontFace());
        f->bytes_ = std::move(bytes);
        if (FT_New_Memory_Face(Library(), f->bytes_.data(), static_cast<FT_Long>(f->bytes_.size()), 0,
                               &f->face_) != 0)
            throw std::runtime_error("the font asset " + name + " is not a font FreeType can read");
        return f;
    }
    ~FontFace() {
        if (face_) FT_Done_Face(face_);
    }
    FT_Face Sized(int size) {
        if (size != size_) {
            if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(size)) != 0)
                throw std::runtime_error("the font cannot be sized to " + std::to_string(size));
            size_ = size;
        }
        return face_;
    }

  private:
    FontFace() = default;
    FT_Face face_ = nullptr;
    Bytes bytes_;
    int size_ = -1;
};

FontFamily::FontFamily(std::vector<std::shared_ptr<FontFace>> faces) : faces_(std::move(faces)) {
    if (faces_.empty()) throw std::runtime_error("a font family needs a face");
}

Glyph FontFamily::Lookup(char32_t cp, int size) {
    size = ClampSize(size);
    const std::uint64_t key = static_cast<std::uint64_t>(size) << 32 | cp;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    Glyph g;
    for (size_t i = 0; i < faces_.size(); ++i) {
        FT_Face face = faces_[i]->Sized(size);
        if (const FT_UInt index = FT_Get_Char_Index(face, cp); index != 0) {
            g.face = static_cast<int>(i);
            g.index = index;
            break;
        }
    }
    FT_Face face = faces_[static_cast<size_t>(g.face)]->Sized(size);
    if (FT_Load_Glyph(face, g.index, FT_LOAD_DEFAULT) == 0)
        g.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
    glyphs_.emplace(key, g);
    return g;
}

LineMetrics FontFamily::Metrics(int size) {
    size = ClampSize(size);
    if (auto it = metrics_.find(size); it != metrics_.end()) return it->second;
    FT_Face face = faces_[0]->Sized(size);
    LineMetrics m;
    m.ascender = static_cast<int>((face->size->metrics.ascender + 32) >> 6);
    m.descender = static_cast<int>((-face->size->metrics.descender + 32) >> 6);
    m.lineHeight = static_cast<int>((face->size->metrics.height + 32) >> 6);
    metrics_.emplace(size, m);
    return m;
}

const GlyphBitmap& FontFamily::Render(const Glyph& g, int size) {
    size = ClampSize(size);
    const std::uint64_t key =
        static_cast<std::uint64_t>(g.face) << 56 | static_cast<std::uint64_t>(size) << 32 | g.index;
    if (auto it = bitmaps_.find(key); it != bitmaps_.end()) return it->second;
    GlyphBitmap out;
    FT_Face face = faces_[static_cast<size_t>(g.face)]->Sized(size);
    if (FT_Load_Glyph(face, g.index, FT_LOAD_RENDER) == 0 &&
        face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        const FT_Bitmap& b = face->glyph->bitmap;
        out.left = face->glyph->bitmap_left;
        out.top = face->glyph->bitmap_top;
        out.width = static_cast<int>(b.width);
        out.height = static_cast<int>(b.rows);
        out.pitch = out.width;
        out.coverage.resize(static_cast<size_t>(out.width) * out.height);
        for (int row = 0; row < out.height; ++row)
            std::copy_n(b.buffer + static_cast<std::ptrdiff_t>(row) * b.pitch, out.width,
                        out.coverage.begin() + static_cast<std::ptrdiff_t>(row) * out.width);
    }
    return bitmaps_.emplace(key, std::move(out)).first->second;
}

int FontFamily::MeasureAdvance(std::string_view s, int size) {
    int total = 0;
    for (size_t i = 0; i < s.size();) total += Lookup(NextCodePoint(s, i), size).advance;
    return total;
}

namespace {
struct FontCache {
    std::unique_ptr<FontFamily> default_family;
    std::vector<std::shared_ptr<FontFace>> default_faces;
    std::map<int, std::unique_ptr<FontFamily>> by_asset;  // instance id of the font asset
};
FontCache& Cache() {
    // A reset forgets the families of the run's font assets. The default faces come from the system's
    // font files, the same in every run, so they are kept with their glyph caches.
    static ProcessLocal<FontCache> c{ProcessState::Stage::Engine,
                                     [](FontCache& cache) { cache.by_asset.clear(); }};
    return *c;
}

const std::vector<std::shared_ptr<FontFace>>& DefaultFaces() {
    auto& c = Cache();
    if (c.default_faces.empty()) {
        for (const auto& path : Fonts::DefaultFiles()) {
            try {
                c.default_faces.push_back(FontFace::FromFile(path));
                Log::Info("default font " + path.string());
            } catch (const std::exception& e) {
                Log::Error(e.what());
            }
        }
        if (c.default_faces.empty())
            throw std::runtime_error(
                "no default font: install fonts-dejavu-core and fonts-wqy-microhei "
                "(looked for DejaVuSans.ttf and wqy-microhei.ttc in the player's own font folder and under "
                "/usr/share/fonts)");
    }
    return c.default_faces;
}
}  // namespace

namespace {
std::filesystem::path& BundledFolder() {
    static ProcessLocal<std::filesystem::path> folder{ProcessState::Stage::Engine};
    return *folder;
}
}  // namespace

void Fonts::SetBundledFolder(std::filesystem::path folder) {
    BundledFolder() = std::move(folder);
}

std::vector<std::filesystem::path> Fonts::DefaultFiles() {
    static const std::array<const char*, 2> kNames = {"DejaVuSans.ttf", "wqy-microhei.ttc"};
    static const std::array<const char*, 4> kSystemFolders = {
        "/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/wqy", "/usr/share/fonts/truetype",
        "/usr/share/fonts"};
    std::vector<std::filesystem::path> folders;
    if (!BundledFolder().empty()) folders.push_back(BundledFolder());
    for (const char* folder : kSystemFolders) folders.emplace_back(folder);
    std::vector<std::filesystem::path> out;
    for (const char* name : kNames) {
        for (const std::filesystem::path& folder : folders) {
            std::error_code ec;
            const std::filesystem::path p = folder / name;
            if (std::filesystem::is_regular_file(p, ec)) {
                out.push_back(p);
                break;
            }
        }
    }
    return out;
}

FontFamily& Fonts::Default() {
    auto& c = Cache();
    if (!c.default_family) c.default_family = std::make_unique<FontFamily>(DefaultFaces());
    return *c.default_family;
}

FontFamily& Fonts::ForAsset(const Font& font) {
    auto& c = Cache();
    auto it = c.by_asset.find(font.InstanceId());
    if (it == c.by_asset.end()) {
        std::vector<std::shared_ptr<FontFace>> faces{
            FontFace::FromBytes(Bytes(font.data().begin(), font.data().end()), font.Name())};
        for (const auto& f : DefaultFaces()) faces.push_back(f);
        it = c.by_asset.emplace(font.InstanceId(), std::make_unique<FontFamily>(std::move(faces))).first;
    }
    return *it->second;
}

char32_t NextCodePoint(std::string_view s, size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    const int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + static_cast<size_t>(n) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < n; ++k) {
        const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((cc >> 6) != 2) {
            ++i;
            return 0xFFFD;
        }
        cp = cp << 6 | (cc & 0x3F);
    }
    i += static_cast<size_t>(n);
    return cp;
}

}  // namespace hollin::engine::ui
