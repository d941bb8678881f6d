/*
 * Holds the process-wide limits on what a bundle may unpack to and checks an archive against them.
 * The limits are atomics, read and set without a lock. CheckBundleBounds compares them with the
 * entry count and the sizes in the entry info, and throws BundleLimitError at the first bound
 * exceeded; a value equal to its limit passes.
 */
#include "engine/bundle_limits.h"

#include <atomic>
#include <string>

#include "engine/zip_archive.h"

namespace hollin::engine {

namespace {

// Relaxed order is enough because each limit stands alone and guards no other data; a check
// running beside a setter or Reset may see old and new limits mixed.
std::atomic<std::size_t> max_entries{BundleLimits::kDefaultMaxEntries};
std::atomic<std::uint64_t> max_entry_bytes{BundleLimits::kDefaultMaxEntryBytes};
std::atomic<std::uint64_t> max_total_bytes{BundleLimits::kDefaultMaxTotalBytes};
std::atomic<std::uint64_t> max_ratio{BundleLimits::kDefaultMaxRatio};

// Gives a * b + c, held at UINT64_MAX on overflow. Wrapping would turn a huge ratio into a tiny
// bound: 2 times 2^63 would give 0. At UINT64_MAX the ratio check cannot fail, as no total is
// larger.
std::uint64_t SaturatingMultiplyAdd(std::uint64_t a, std::uint64_t b, std::uint64_t c) {
    std::uint64_t product = 0, sum = 0;
    if (__builtin_mul_overflow(a, b, &product) || __builtin_add_overflow(product, c, &sum)) return UINT64_MAX;
    return sum;
}

}  // namespace

std::size_t BundleLimits::MaxEntries() {
    return max_entries.load(std::memory_order_relaxed);
}
std::uint64_t BundleLimits::MaxEntryBytes() {
    return max_entry_bytes.load(std::memory_order_relaxed);
}
std::uint64_t BundleLimits::MaxTotalBytes() {
    return max_total_bytes.load(std::memory_order_relaxed);
}
std::uint64_t BundleLimits::MaxRatio() {
    return max_ratio.load(std::memory_order_relaxed);
}
void BundleLimits::SetMaxEntries(std::size_t entries) {
    max_entries.store(entries, std::memory_order_relaxed);
}
void BundleLimits::SetMaxEntryBytes(std::uint64_t bytes) {
    max_entry_bytes.store(bytes, std::memory_order_relaxed);
}
void BundleLimits::SetMaxTotalBytes(std::uint64_t bytes) {
    max_total_bytes.store(bytes, std::memory_order_relaxed);
}
void BundleLimits::SetMaxRatio(std::uint64_t ratio) {
    max_ratio.store(ratio, std::memory_order_relaxed);
}
void BundleLimits::Reset() {
    SetMaxEntries(kDefaultMaxEntries);
    SetMaxEntryBytes(kDefaultMaxEntryBytes);
    SetMaxTotalBytes(kDefaultMaxTotalBytes);
    SetMaxRatio(kDefaultMaxRatio);
}

void CheckBundleBounds(const ZipReader& archive) {
    const std::size_t entries = BundleLimits::MaxEntries();
    if (archive.EntryCount() > entries)
        throw BundleLimitError("holds " + std::to_string(archive.EntryCount()) +
                               " entries, more than the limit of " + std::to_string(entries));
    const std::uint64_t per_entry = BundleLimits::MaxEntryBytes();
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < archive.EntryCount(); ++i) {
        const ZipEntryInfo& e = archive.Entry(i);
        if (e.size > per_entry)
            throw BundleLimitError("entry \"" + e.name + "\" unpacks to " + std::to_string(e.size) +
                                   " bytes, more than the limit of " + std::to_string(per_entry) +
                                   " bytes per entry");
        // A wrapped sum could slip under the limit: UINT64_MAX plus 2 would give 1. Once at the
        // top, the total stays there.
        if (__builtin_add_overflow(total, e.size, &total)) total = UINT64_MAX;
    }
    const std::uint64_t per_bundle = BundleLimits::MaxTotalBytes();
    if (total > per_bundle)
        throw BundleLimitError("unpacks to " + std::to_string(total) + " bytes, more than the limit of " +
                               std::to_string(per_bundle) + " bytes per bundle");
    const std::uint64_t ratio = BundleLimits::MaxRatio();
    // The allowance comes on top of the ratio: at a ratio of 10, a 1000-byte archive may unpack to
    // 10000 bytes plus kRatioAllowance.
    if (total > SaturatingMultiplyAdd(archive.ArchiveBytes(), ratio, BundleLimits::kRatioAllowance))
        throw BundleLimitError("unpacks to " + std::to_string(total) + " bytes from " +
                               std::to_string(archive.ArchiveBytes()) + ", more than the limit of " +
                               std::to_string(ratio) + " to 1");
}

}  // namespace hollin::engine
