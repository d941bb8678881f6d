/*
 * Collects named assets in memory and writes them out as one archive, with the header entry first
 * and the assets in the order they were added. Add refuses the asset names that parsing the header
 * would refuse. Write decides for each asset whether to deflate it, then opens the finished file
 * again and applies the loading bounds, deleting it if they fail.
 */
#include "engine/bundles/bundle_writer.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>

#include "engine/base/text_bytes.h"
#include "engine/bundles/asset_decoders.h"
#include "engine/bundles/bundle_limits.h"
#include "engine/bundles/zip_archive.h"

namespace hollin::engine {

void BundleWriter::Add(const std::string& name, std::vector<std::uint8_t> bytes) {
    if (!IsSafeEntryName(name))
        throw BundleWriteError("bundle \"" + name_ + "\": unsafe asset name \"" + name + "\"");
    if (name == kBundleHeaderEntry)
        throw BundleWriteError("bundle \"" + name_ + "\": an asset may not be named bundle.json");
    if (std::any_of(assets_.begin(), assets_.end(), [&](const Entry& e) { return e.name == name; }))
        throw BundleWriteError("bundle \"" + name_ + "\": two assets named \"" + name + "\"");
    assets_.push_back(Entry{name, std::move(bytes)});
}

namespace {

/// Whether deflate shrinks `bytes` by at least an eighth: a trial at level 6 must fit in 7/8 of them.
bool DeflateSavesAnEighth(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return false;
    struct Free {
        void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
    };
    const std::unique_ptr<libdeflate_compressor, Free> compressor(libdeflate_alloc_compressor(6));
    if (!compressor) throw std::bad_alloc();
    // For 1,000 bytes the room is 1,000 - 125 = 875, so a result of exactly 875 bytes still counts
    // as a saving. The output itself is thrown away; only whether it fits matters.
    const std::size_t room = bytes.size() - bytes.size() / 8;
    std::vector<std::uint8_t> out(room);
    // 0: the deflated form does not fit in the room.
    return libdeflate_deflate_compress(compressor.get(), bytes.data(), bytes.size(), out.data(),
                                       out.size()) != 0;
}

}  // namespace

bool BundleWriter::ShouldDeflate(const std::string& name, std::span<const std::uint8_t> bytes) {
    static constexpr std::array<std::string_view, 5> kCompressed = {".png", ".jpg", ".ogg", ".mp3", ".zip"};
    // The cheap tests on size and kind come first, so the trial compression runs only on small
    // assets of other kinds. 262,144 bytes are stored untried, 262,143 go on to the next test.
    if (bytes.size() >= kStoreAtOrAbove) return false;
    const std::string key = AssetDecoders::KeyOf(name);
    if (std::find(kCompressed.begin(), kCompressed.end(), key) != kCompressed.end()) return false;
    return DeflateSavesAnEighth(bytes);
}

void BundleWriter::Write(const std::filesystem::path& path) const {
    BundleHeader header;
    header.name = name_;
    header.is_scene = is_scene_;
    for (const auto& a : assets_) header.assets.push_back(a.name);
    const std::string json = SerializeBundleHeader(header);
    try {
        ZipWriter zip(path);
        zip.Add(std::string(kBundleHeaderEntry), TextBytes(json), true);
        for (const auto& a : assets_) zip.Add(a.name, a.bytes, ShouldDeflate(a.name, a.bytes));
        // The archive must be complete before it is opened again for the check below.
        zip.Close();
    } catch (const ZipError& e) {
        throw BundleWriteError("bundle file \"" + path.string() + "\": " + e.what());
    }
    // What the player would refuse to open is not left behind as a finished bundle.
    std::string refused;
    try {
        // A refusal is kept as text and acted on after this block. By then the temporary reader is
        // gone, so the file is no longer held open here when it is removed; some platforms cannot
        // delete an open file.
        CheckBundleBounds(ZipReader::OpenFile(path));
    } catch (const BundleLimitError& e) {
        refused = e.what();
    } catch (const ZipError& e) {
        refused = std::string("cannot be read back (") + e.what() + ")";
    }
    if (!refused.empty()) {
        // The error_code form does not throw when removal fails, so the caller still gets the
        // reason for the refusal.
        std::error_code ec;
        std::filesystem::remove(path, ec);
        throw BundleWriteError("bundle file \"" + path.string() + "\": " + refused);
    }
}

}  // namespace hollin::engine
