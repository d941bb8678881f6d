#pragma once
// Direct reads of stored (uncompressed) ZIP entries, bypassing libzip's data path.
//
// libzip checks a stored entry's CRC with zlib's table-driven CRC-32, which costs more than the
// read itself; reading the bytes here and checking them with libdeflate's vectorised CRC-32 keeps
// loading a large bundle close to the cost of reading its file. The archive must already have been
// opened and checked by libzip: this class only finds where each stored entry's bytes begin, from
// the central directory and the local header, and gives up (nullopt) wherever the layout is not
// the plain one it expects (ZIP64 fields, a mismatched name, a bad signature, a range past the end),
// leaving that entry to libzip.
//
// Read-only after construction; Read may be called from one thread at a time per instance.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace hollin::engine {

class ZipStoredData {
  public:
    /// Null when the file cannot be opened or its directory cannot be located.
    static std::unique_ptr<ZipStoredData> ForFile(const std::filesystem::path& path);
    /// `bytes` must outlive the object.
    static std::unique_ptr<ZipStoredData> ForMemory(std::span<const std::uint8_t> bytes);

    ~ZipStoredData();
    ZipStoredData(const ZipStoredData&) = delete;
    ZipStoredData& operator=(const ZipStoredData&) = delete;

    /// The raw bytes of central-directory entry `index`, which libzip reports as stored, named
    /// `name`, `size` bytes long. The caller checks their CRC. nullopt: read it through libzip.
    std::optional<std::vector<std::uint8_t>> Read(std::size_t index, const std::string& name,
                                                  std::uint64_t size) const;

  private:
    ZipStoredData() = default;
    bool ReadAt(std::uint64_t offset, void* out, std::size_t length) const;
    bool ParseDirectory();

    struct DirectoryEntry {
        std::string name;
        std::uint64_t local_header = 0;
        std::uint64_t compressed_size = 0;
        bool usable = false;  // plain (non-ZIP64) stored entry
    };
    std::vector<DirectoryEntry> directory_;
    std::span<const std::uint8_t> memory_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

}  // namespace hollin::engine
