#pragma once
// Builds a bundle archive (format in bundle_format.h). Used by the resource packer, and by tests
// and benchmarks that need bundles.
//
// Compression: an asset is deflated unless its kind is already compressed (".png", ".jpg",
// ".ogg", ".mp3", ".zip"), it is 256 KiB or larger, or deflate would not shrink it by at least an
// eighth of its size (tried at libdeflate's level 6 before the entry is written); those are stored
// as they are. Large media and random-looking data deflate poorly, and a stored entry is read
// straight from the file at the speed of a plain read, while a deflated one is inflated on every
// load for the little space it saves. "bundle.json" is deflated.
//
// Output is deterministic: the same header and assets in the same order give the same bytes.

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/bundles/bundle_format.h"

namespace hollin::engine {

/// The bundle cannot be written. what() names the output file.
class BundleWriteError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class BundleWriter {
  public:
    static constexpr std::size_t kStoreAtOrAbove = 256 * 1024;

    BundleWriter(std::string name, bool is_scene) : name_(std::move(name)), is_scene_(is_scene) {}

    /// Adds an asset under `name`. Throws BundleWriteError for an unsafe name (IsSafeEntryName),
    /// the reserved name "bundle.json", or a name already added.
    void Add(const std::string& name, std::vector<std::uint8_t> bytes);
    /// Whether Write deflates an asset of this name and these bytes.
    static bool ShouldDeflate(const std::string& name, std::span<const std::uint8_t> bytes);

    /// Writes the archive to `path` (through a temporary file beside it). Throws BundleWriteError,
    /// also when the archive is out of the bounds that opening a bundle checks (bundle_limits.h);
    /// such an archive is removed again.
    void Write(const std::filesystem::path& path) const;

    const std::string& name() const { return name_; }
    std::size_t size() const { return assets_.size(); }

  private:
    struct Entry {
        std::string name;
        std::vector<std::uint8_t> bytes;
    };
    std::string name_;
    bool is_scene_;
    std::vector<Entry> assets_;
};

}  // namespace hollin::engine
