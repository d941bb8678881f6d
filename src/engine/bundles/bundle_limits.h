#pragma once
// Bounds on what a bundle may cost to open and read, checked on the archive's directory when the
// bundle is opened: before "bundle.json" or any asset is inflated, so a small archive that claims
// gigabytes costs nothing but its directory. Reading an entry then never yields more than the size
// the directory recorded (ZipReader::Read checks), so the recorded sizes bound the memory.
//
//   entries       at most 65 535 entries (what a plain ZIP directory can count; a build puts one
//                 asset per file of a folder in a bundle).
//   per entry     256 MiB uncompressed: larger than any texture, sound or font a phone game ships.
//   per bundle    1 GiB uncompressed in all entries together, what loading every asset costs.
//   ratio         the entries together unpack to at most 100 times the archive's size, plus 1 MiB.
//                 Game data (text, scripts, images, sounds) compresses less than 20:1; a
//                 compression bomb needs hundreds to one. The 1 MiB lets a small bundle of very
//                 repetitive text through.
//
// The bundle writer checks its own output against the same bounds, so a packed bundle is never one
// the player refuses. Process-wide settings, read on any thread; set them at start-up or in tests.

#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "engine/base/limit_setting.h"

namespace hollin::engine {

class ZipReader;

struct BundleLimits {
    static inline LimitSetting<std::size_t> max_entries{65535};
    /// Uncompressed bytes of one entry.
    static inline LimitSetting<std::uint64_t> max_entry_bytes{std::uint64_t{256} << 20};
    /// Uncompressed bytes of all entries together.
    static inline LimitSetting<std::uint64_t> max_total_bytes{std::uint64_t{1} << 30};
    /// Uncompressed bytes of all entries per byte of the archive.
    static inline LimitSetting<std::uint64_t> max_ratio{100};
    /// Uncompressed bytes allowed beyond the ratio, whatever the archive's size.
    static constexpr std::uint64_t kRatioAllowance = std::uint64_t{1} << 20;
    /// All back to their defaults (ResetAll does it too).
    static void Reset();
};

/// An archive out of the bounds above. The message says which bound and by how much, without the
/// file's name.
class BundleLimitError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// Checks an opened archive's directory against the bounds. Throws BundleLimitError.
void CheckBundleBounds(const ZipReader& archive);

}  // namespace hollin::engine
