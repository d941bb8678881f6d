#pragma once
// Thin RAII owners of libzip archives: ZipReader for random access to entries, ZipWriter for
// building a deterministic archive. Neither is thread-safe; an instance belongs to one thread at a
// time.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/asset_bytes.h"

struct zip;

namespace hollin::engine {

class ZipDirectRead;

/// A libzip failure. The message has libzip's reason; callers add the file's name.
class ZipError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct ZipDeleter {
    void operator()(zip* archive) const;
};
using ZipPtr = std::unique_ptr<zip, ZipDeleter>;

struct ZipEntryInfo {
    std::string name;
    std::uint64_t size = 0;             // uncompressed
    std::uint64_t compressed_size = 0;  // as stored
    bool stored = false;                // true: no compression
    bool encrypted = false;
    std::uint32_t crc = 0;  // CRC-32 of the uncompressed bytes, from the directory
};

class ZipReader {
  public:
    /// Opens `path` read-only with libzip's strict consistency checks. Throws ZipError.
    static ZipReader OpenFile(const std::filesystem::path& path);
    /// Opens an archive held in `bytes`; the reader owns the bytes. Throws ZipError.
    static ZipReader OpenMemory(std::vector<std::uint8_t> bytes);

    ZipReader(ZipReader&&) noexcept;
    ZipReader& operator=(ZipReader&&) noexcept;
    ~ZipReader();

    std::size_t EntryCount() const { return entries_.size(); }
    const ZipEntryInfo& Entry(std::size_t index) const { return entries_[index]; }
    /// The size of the archive itself (its file, or the bytes it was opened from).
    std::uint64_t ArchiveBytes() const { return archive_bytes_; }
    /// Reads and decompresses one entry, checking its size and CRC. Plain stored and deflated
    /// entries are read directly (zip_direct_read.h), so reading one costs little more than reading
    /// (and inflating) its bytes.
    /// Throws ZipError.
    AssetBytes Read(std::size_t index) const;
    /// Closes the archive (and frees a memory archive's bytes); no entries remain.
    void Close();

  private:
    ZipReader();
    void ReadDirectory();

    // Declared before the archive so that it outlives it: libzip reads memory archives in place.
    std::unique_ptr<std::vector<std::uint8_t>> memory_;
    ZipPtr archive_;
    std::unique_ptr<ZipDirectRead> direct_;  // fast path for plain entries; may be null
    std::vector<ZipEntryInfo> entries_;
    std::uint64_t archive_bytes_ = 0;
};

/// Builds an archive at a path. Entries get a fixed time stamp (1980-01-01 00:00) and fixed
/// attributes, so the same entries in the same order give the same bytes. libzip writes to a
/// temporary file beside `path` and renames it into place when Close() succeeds.
class ZipWriter {
  public:
    /// Creates (or truncates) the archive. Throws ZipError.
    explicit ZipWriter(const std::filesystem::path& path);
    /// Adds an entry; the writer keeps its own copy of the bytes. `deflate` false stores it as is.
    void Add(const std::string& name, std::span<const std::uint8_t> bytes, bool deflate);
    /// Writes the archive. Throws ZipError. Without Close() nothing is written.
    void Close();

  private:
    std::filesystem::path path_;
    std::vector<std::unique_ptr<std::vector<std::uint8_t>>> buffers_;  // alive until Close()
    ZipPtr archive_;
};

}  // namespace hollin::engine
