/*
 * Collects named assets in memory and writes them as one zip bundle, header entry first. Add
 * refuses a bad or repeated name at once, so Write takes the names as they are. Write then reopens
 * the finished file, puts it through CheckBundleBounds, and deletes it if that fails.
 */
#include "engine/bundle_writer.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/asset_decoders.h"
#include "engine/bundle_limits.h"
#include "engine/zip_archive.h"

namespace hollin::engine {

void BundleWriter::Add(const std::string& name, std::vector<std::uint8_t> bytes) {
    if (!IsSafeEntryName(name))
        throw BundleWriteError("bundle \"" + name_ + "\": unsafe asset name \"" + name + "\"");
    if (name == kBundleHeaderEntry)
        throw BundleWriteError("bundle \"" + name_ + "\": an asset may not be named bundle.json");
    // Names compare exactly, so "a.png" and "A.png" count as two assets. The search walks the
    // whole list at each Add.
    if (std::any_of(assets_.begin(), assets_.end(), [&](const Entry& e) { return e.name == name; }))
        throw BundleWriteError("bundle \"" + name_ + "\": two assets named \"" + name + "\"");
    assets_.push_back(Entry{name, std::move(bytes)});
}

bool BundleWriter::ShouldDeflate(const std::string& name, std::size_t size) {
    static constexpr std::array<std::string_view, 5> kCompressed = {".png", ".jpg", ".ogg", ".mp3", ".zip"};
    // Size decides first: at kStoreAtOrAbove bytes or more, even text is stored undeflated. Below
    // that the ending decides, and KeyOf lower-cases it, so "Photo.JPG" is stored too.
    if (size >= kStoreAtOrAbove) return false;
    const std::string key = AssetDecoders::KeyOf(name);
    return std::find(kCompressed.begin(), kCompressed.end(), key) == kCompressed.end();
}

void BundleWriter::Write(const std::filesystem::path& path) const {
    BundleHeader header;
    header.name = name_;
    header.is_scene = is_scene_;
    for (const auto& a : assets_) header.assets.push_back(a.name);
    const std::string json = SerializeBundleHeader(header);
    try {
        ZipWriter zip(path);
        zip.Add(std::string(kBundleHeaderEntry),
                std::span(reinterpret_cast<const std::uint8_t*>(json.data()), json.size()), true);
        for (const auto& a : assets_) zip.Add(a.name, a.bytes, ShouldDeflate(a.name, a.bytes.size()));
        zip.Close();
    } catch (const ZipError& e) {
        throw BundleWriteError("bundle file \"" + path.string() + "\": " + e.what());
    }
    // What the player would refuse to open is not left behind as a finished bundle.
    std::string refused;
    try {
        CheckBundleBounds(ZipReader::OpenFile(path));
    } catch (const BundleLimitError& e) {
        refused = e.what();
    } catch (const ZipError& e) {
        refused = std::string("cannot be read back (") + e.what() + ")";
    }
    if (!refused.empty()) {
        std::error_code ec;
        // With an error_code, a failed delete does not throw, so the caller still gets the reason
        // for the refusal.
        std::filesystem::remove(path, ec);
        throw BundleWriteError("bundle file \"" + path.string() + "\": " + refused);
    }
}

}  // namespace hollin::engine
