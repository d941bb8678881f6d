/*
 * Compares what an opened archive's directory records with the bundle limits, without reading an
 * entry's data. The checks run from entry count through single sizes to the total and its ratio to
 * the archive's size, and the first one exceeded throws. Sums and products stop at the largest
 * 64-bit value instead of wrapping round.
 */
#include "engine/bundles/bundle_limits.h"

#include <string>

#include "engine/bundles/zip_archive.h"

namespace hollin::engine {

namespace {

// Gives a * b + c, or UINT64_MAX when either step overflows, so a very high ratio setting loosens
// the bound rather than wrapping to a small one.
std::uint64_t SaturatingMultiplyAdd(std::uint64_t a, std::uint64_t b, std::uint64_t c) {
    std::uint64_t product = 0, sum = 0;
    if (__builtin_mul_overflow(a, b, &product) || __builtin_add_overflow(product, c, &sum)) return UINT64_MAX;
    return sum;
}

}  // namespace

void BundleLimits::Reset() {
    max_entries.Reset();
    max_entry_bytes.Reset();
    max_total_bytes.Reset();
    max_ratio.Reset();
}

void CheckBundleBounds(const ZipReader& archive) {
    const std::size_t entries = BundleLimits::max_entries.Get();
    if (archive.EntryCount() > entries)
        throw BundleLimitError("holds " + std::to_string(archive.EntryCount()) +
                               " entries, more than the limit of " + std::to_string(entries));
    const std::uint64_t per_entry = BundleLimits::max_entry_bytes.Get();
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < archive.EntryCount(); ++i) {
        const ZipEntryInfo& e = archive.Entry(i);
        if (e.size > per_entry)
            throw BundleLimitError("entry \"" + e.name + "\" unpacks to " + std::to_string(e.size) +
                                   " bytes, more than the limit of " + std::to_string(per_entry) +
                                   " bytes per entry");
        // A wrapped sum could look small and pass. Once clamped, the total stays at the maximum,
        // since adding a further non-zero size overflows again.
        if (__builtin_add_overflow(total, e.size, &total)) total = UINT64_MAX;
    }
    const std::uint64_t per_bundle = BundleLimits::max_total_bytes.Get();
    if (total > per_bundle)
        throw BundleLimitError("unpacks to " + std::to_string(total) + " bytes, more than the limit of " +
                               std::to_string(per_bundle) + " bytes per bundle");
    const std::uint64_t ratio = BundleLimits::max_ratio.Get();
    // With the default ratio of 100, an archive of 10,000 bytes may unpack to 1,000,000 +
    // 1,048,576 = 2,048,576 bytes; exactly that much still passes.
    if (total > SaturatingMultiplyAdd(archive.ArchiveBytes(), ratio, BundleLimits::kRatioAllowance))
        throw BundleLimitError("unpacks to " + std::to_string(total) + " bytes from " +
                               std::to_string(archive.ArchiveBytes()) + ", more than the limit of " +
                               std::to_string(ratio) + " to 1");
}

}  // namespace hollin::engine
