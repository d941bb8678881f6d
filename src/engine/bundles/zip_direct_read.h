#pragma once
// Direct reads of ZIP entries (stored or deflated), bypassing libzip's data path.
//
// libzip seeks and stats the file for every entry it opens, checks CRCs with zlib's table-driven
// CRC-32 and inflates through a stream; here an entry's bytes are read with one pread at the offset
// the central directory gives (after its local header), inflated in one call by libdeflate into a
// buffer of the recorded size, and the caller checks the CRC with libdeflate's vectorised CRC-32.
// The archive must already have been opened and checked by libzip: this class only finds where each
// entry's bytes begin, from the central directory (read once) and the local header, and gives up
// (nullopt) wherever the layout is not the plain one it expects (ZIP64 fields, a method other than
// store or deflate, a mismatched name, a bad signature, a range past the end, a deflate stream that
// does not inflate to exactly the recorded size), leaving that entry to libzip, which then reports
// whatever is wrong with it.
//
// Read-only after construction apart from its scratch buffer; Read may be called from one thread at
// a time per instance.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/base/asset_bytes.h"

struct libdeflate_decompressor;

namespace hollin::engine {

class ZipDirectRead {
  public:
    /// Null when the file cannot be opened or its directory cannot be located.
    static std::unique_ptr<ZipDirectRead> ForFile(const std::filesystem::path& path);
    /// `bytes` must outlive the object.
    static std::unique_ptr<ZipDirectRead> ForMemory(std::span<const std::uint8_t> bytes);

    ~ZipDirectRead();
    ZipDirectRead(const ZipDirectRead&) = delete;
    ZipDirectRead& operator=(const ZipDirectRead&) = delete;

    /// The uncompressed bytes of central-directory entry `index`, which libzip reports as named
    /// `name`, `size` bytes long uncompressed and `compressed_size` bytes as stored (both already
    /// checked against the archive's bounds by the caller). The caller checks their CRC. nullopt:
    /// read it through libzip.
    std::optional<AssetBytes> Read(std::size_t index, const std::string& name, std::uint64_t size,
                                   std::uint64_t compressed_size) const;

  private:
    ZipDirectRead() = default;
    bool ReadAt(std::uint64_t offset, void* out, std::size_t length) const;
    bool ParseDirectory();

    struct DirectoryEntry {
        std::string name;
        std::uint64_t local_header = 0;
        std::uint64_t compressed_size = 0;
        std::uint64_t size = 0;
        bool deflated = false;
        bool usable = false;  // plain (non-ZIP64, unencrypted) stored or deflated entry
    };
    struct DecompressorFree {
        void operator()(libdeflate_decompressor* d) const;
    };
    std::vector<DirectoryEntry> directory_;
    std::span<const std::uint8_t> memory_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
    // For deflated entries: made on the first one, and the compressed bytes' buffer, reused.
    mutable std::unique_ptr<libdeflate_decompressor, DecompressorFree> inflater_;
    mutable std::vector<std::uint8_t> scratch_;
};

}  // namespace hollin::engine
