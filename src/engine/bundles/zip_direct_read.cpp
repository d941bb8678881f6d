/*
 * Finds where each ZIP entry's bytes lie by parsing the central directory once, then serves
 * entries with bounds-checked reads and, for deflated ones, a single libdeflate call. Both
 * factories set the byte source and the total size before ParseDirectory runs, because ReadAt
 * relies on them. Read compares the caller's description of an entry with the parsed one before it
 * touches the data. A layout that does not fit gives a null object or nullopt without a reason, so
 * the caller needs another route for those entries.
 */
#include "engine/bundles/zip_direct_read.h"

#include <fcntl.h>
#include <libdeflate.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace hollin::engine {

namespace {

// Signatures as U32 returns them: the file bytes 50 4b 05 06 read as 0x06054b50.
constexpr std::uint32_t kEndOfDirectory = 0x06054b50;
constexpr std::uint32_t kDirectoryEntry = 0x02014b50;
constexpr std::uint32_t kLocalHeader = 0x04034b50;
// Sizes of the fixed parts only; names, extra fields and comments follow them.
constexpr std::size_t kEndRecordSize = 22;
constexpr std::size_t kDirectoryEntrySize = 46;
constexpr std::size_t kLocalHeaderSize = 30;
// The comment's length is a 16-bit field, so the end record starts at most 22 + 65535 = 65557
// bytes before the end.
constexpr std::size_t kMaxComment = 0xffff;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
constexpr std::uint16_t kEncryptedFlag = 1;

std::uint16_t U16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
// Each byte is widened before its shift: as a promoted int, a top byte of 0x80 or more would not
// fit when shifted by 24.
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace

// On an early return the destructor closes the descriptor if it was opened.
std::unique_ptr<ZipDirectRead> ZipDirectRead::ForFile(const std::filesystem::path& path) {
    std::unique_ptr<ZipDirectRead> d(new ZipDirectRead);
    d->fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (d->fd_ < 0 || ::fstat(d->fd_, &st) != 0) return nullptr;
    d->size_ = static_cast<std::uint64_t>(st.st_size);
    if (!d->ParseDirectory()) return nullptr;
    return d;
}

// fd_ stays -1 here, which is how ReadAt and Read recognise a memory archive.
std::unique_ptr<ZipDirectRead> ZipDirectRead::ForMemory(std::span<const std::uint8_t> bytes) {
    std::unique_ptr<ZipDirectRead> d(new ZipDirectRead);
    d->memory_ = bytes;
    d->size_ = bytes.size();
    if (!d->ParseDirectory()) return nullptr;
    return d;
}

ZipDirectRead::~ZipDirectRead() {
    if (fd_ >= 0) ::close(fd_);
}

void ZipDirectRead::DecompressorFree::operator()(libdeflate_decompressor* d) const {
    libdeflate_free_decompressor(d);
}

bool ZipDirectRead::ReadAt(std::uint64_t offset, void* out, std::size_t length) const {
    // Subtracting avoids the wrap that offset + length could suffer: with size 100, offset 90 and
    // length 20, 20 > 10 fails.
    if (offset > size_ || length > size_ - offset) return false;
    if (length == 0) return true;
    if (fd_ < 0) {
        std::memcpy(out, memory_.data() + offset, length);
        return true;
    }
    auto* dst = static_cast<std::uint8_t*>(out);
    while (length > 0) {
        const ssize_t n = ::pread(fd_, dst, length, static_cast<off_t>(offset));
        // pread may return less than asked, hence the loop; 0 means the file has become shorter
        // than the size taken at opening.
        if (n <= 0) return false;
        dst += n;
        offset += static_cast<std::uint64_t>(n);
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

bool ZipDirectRead::ParseDirectory() {
    // The end record is the last thing in the file, followed only by its comment.
    const std::size_t tail_size =
        static_cast<std::size_t>(std::min<std::uint64_t>(size_, kEndRecordSize + kMaxComment));
    if (tail_size < kEndRecordSize) return false;
    std::vector<std::uint8_t> tail(tail_size);
    if (!ReadAt(size_ - tail_size, tail.data(), tail_size)) return false;
    // One past the last possible start, since the loop decrements before its body: a 22-byte tail
    // gives 1 and tests only position 0.
    std::size_t at = tail_size - kEndRecordSize + 1;
    const std::uint8_t* end = nullptr;
    while (at-- > 0) {
        // The signature could also occur inside a comment, so the record's comment length must
        // reach exactly to the end of the file.
        if (U32(&tail[at]) == kEndOfDirectory && at + kEndRecordSize + U16(&tail[at + 20]) == tail_size) {
            end = &tail[at];
            break;
        }
    }
    if (!end) return false;
    const std::uint16_t count = U16(end + 10);
    const std::uint32_t dir_size = U32(end + 12);
    const std::uint32_t dir_offset = U32(end + 16);
    if (count == 0xffff || dir_size == 0xffffffffu || dir_offset == 0xffffffffu) return false;  // ZIP64
    if (dir_offset > size_ || dir_size > size_ - dir_offset) return false;  // before allocating
    std::vector<std::uint8_t> dir(dir_size);
    if (!ReadAt(dir_offset, dir.data(), dir.size())) return false;
    std::size_t p = 0;
    for (std::uint16_t i = 0; i < count; ++i) {
        // The fixed part must fit before its length fields are read; the second check then covers
        // the variable part.
        if (p + kDirectoryEntrySize > dir.size() || U32(&dir[p]) != kDirectoryEntry) return false;
        const std::uint8_t* h = &dir[p];
        const std::size_t name_len = U16(h + 28), extra_len = U16(h + 30), comment_len = U16(h + 32);
        if (p + kDirectoryEntrySize + name_len + extra_len + comment_len > dir.size()) return false;
        DirectoryEntry e;
        e.name.assign(reinterpret_cast<const char*>(h + kDirectoryEntrySize), name_len);
        const std::uint16_t method = U16(h + 10);
        e.compressed_size = U32(h + 20);
        e.size = U32(h + 24);
        e.local_header = U32(h + 42);
        e.deflated = method == kDeflated;
        // Unusable entries are still added, so that positions in directory_ keep matching the
        // directory's order.
        e.usable = (method == kStored || method == kDeflated) && (U16(h + 8) & kEncryptedFlag) == 0 &&
                   e.compressed_size != 0xffffffffu && e.size != 0xffffffffu && e.local_header != 0xffffffffu;
        directory_.push_back(std::move(e));
        p += kDirectoryEntrySize + name_len + extra_len + comment_len;
    }
    return true;
}

std::optional<AssetBytes> ZipDirectRead::Read(std::size_t index, const std::string& name, std::uint64_t size,
                                              std::uint64_t compressed_size) const {
    if (index >= directory_.size()) return std::nullopt;
    const DirectoryEntry& e = directory_[index];
    // Guards against `index` meaning a different entry here than it does to the caller.
    if (!e.usable || e.name != name || e.size != size || e.compressed_size != compressed_size)
        return std::nullopt;
    if (!e.deflated && size != compressed_size) return std::nullopt;
    std::uint8_t local[kLocalHeaderSize];
    if (!ReadAt(e.local_header, local, sizeof local) || U32(local) != kLocalHeader) return std::nullopt;
    // The local header has its own name and extra lengths, which may differ from the directory's.
    // A header at 100 with a 5-byte name and no extra puts the data at 135.
    const std::uint64_t data = e.local_header + kLocalHeaderSize + U16(local + 26) + U16(local + 28);
    if (data > size_ || compressed_size > size_ - data) return std::nullopt;  // before allocating
    AssetBytes bytes(static_cast<std::size_t>(size));  // filled whole below, or not returned
    if (!e.deflated) {
        if (!ReadAt(data, bytes.data(), bytes.size())) return std::nullopt;
        return bytes;
    }
    // The compressed bytes in place (a memory archive) or in the reused scratch buffer.
    const std::uint8_t* in = nullptr;
    const auto in_size = static_cast<std::size_t>(compressed_size);
    if (fd_ < 0) {
        in = memory_.data() + data;
    } else {
        // Grows only, so it stays as large as the largest compressed entry read so far.
        if (scratch_.size() < in_size) scratch_.resize(in_size);
        if (!ReadAt(data, scratch_.data(), in_size)) return std::nullopt;
        in = scratch_.data();
    }
    if (!inflater_) inflater_.reset(libdeflate_alloc_decompressor());
    if (!inflater_) return std::nullopt;
    // Exactly the recorded size, from exactly the recorded compressed bytes: anything else is
    // left to libzip to report.
    std::size_t in_used = 0, out_made = 0;
    // Given a place to report the output size, libdeflate also succeeds when it makes fewer bytes
    // than the buffer holds, so both counts are compared.
    if (libdeflate_deflate_decompress_ex(inflater_.get(), in, in_size, bytes.data(), bytes.size(), &in_used,
                                         &out_made) != LIBDEFLATE_SUCCESS ||
        in_used != in_size || out_made != bytes.size())
        return std::nullopt;
    return bytes;
}

}  // namespace hollin::engine
