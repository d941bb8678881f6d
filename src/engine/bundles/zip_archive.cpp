/*
 * Reads and writes ZIP archives through libzip, with a second, direct way of reading entries.
 * Opening a reader copies the directory into entries_, and Read tests those recorded sizes before
 * it allocates, then tries the direct reader and falls back to libzip. The writer only collects
 * entries; libzip produces the archive file in ZipWriter::Close. Buffers handed to libzip are not
 * copied by it, so the reader and the writer both keep them alive until the archive is closed.
 */
#include "engine/bundles/zip_archive.h"

#include <libdeflate.h>
#include <zip.h>

#include <algorithm>

#include "engine/bundles/zip_direct_read.h"

namespace hollin::engine {

namespace {

// Deflate cannot expand data by more than about 1032:1; a larger claimed ratio is a forged header,
// refused before its size is allocated.
constexpr std::uint64_t kMaxDeflateRatio = 1100;
constexpr std::uint64_t kMaxEntryBytes = std::uint64_t{4} << 30;

// 1980-01-01 00:00:00 in MS-DOS form, the earliest time a ZIP entry can carry.
constexpr zip_uint16_t kDosTime = 0;
// Packed as years since 1980, month and day, here 0, 1 and 1, which gives 33. A constant date
// keeps the clock out of the archive.
constexpr zip_uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;
// Regular file, rw-r--r--, in the upper half of the Unix external attributes.
constexpr zip_uint32_t kFileAttributes = 0100644u << 16;

std::string ErrorText(int code) {
    // libzip refuses archives with two entries of one name with a message meant for writers.
    if (code == ZIP_ER_EXISTS) return "two entries with one name";
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // The text belongs to the error object, so it is copied before zip_error_fini frees it.
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

std::string ArchiveError(zip_t* archive) {
    return zip_error_strerror(zip_get_error(archive));
}

struct ZipFileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
// Frees a source that no archive has taken over yet. Once libzip accepts the source the pointer
// must be released, or it would be freed twice.
struct ZipSourceFree {
    void operator()(zip_source_t* s) const { zip_source_free(s); }
};

}  // namespace

// zip_discard closes without writing, so a writer destroyed before a successful Close drops the
// entries it collected.
void ZipDeleter::operator()(zip* archive) const {
    zip_discard(archive);
}

ZipReader::ZipReader() = default;
ZipReader::ZipReader(ZipReader&&) noexcept = default;
ZipReader& ZipReader::operator=(ZipReader&&) noexcept = default;
ZipReader::~ZipReader() = default;

ZipReader ZipReader::OpenFile(const std::filesystem::path& path) {
    int code = 0;
    // ZIP_CHECKCONS makes libzip compare the local headers with the central directory and refuse
    // an archive where they disagree.
    ZipPtr archive(zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!archive) throw ZipError(ErrorText(code));
    ZipReader reader;
    reader.archive_ = std::move(archive);
    reader.ReadDirectory();
    std::error_code ec;
    reader.archive_bytes_ = std::filesystem::file_size(path, ec);
    if (ec) throw ZipError(ec.message());
    reader.direct_ = ZipDirectRead::ForFile(path);
    return reader;
}

ZipReader ZipReader::OpenMemory(std::vector<std::uint8_t> bytes) {
    ZipReader reader;
    // Held through a pointer so that the vector keeps its place when the reader is moved; libzip's
    // source refers to these bytes. The 0 passed below tells libzip not to free them.
    reader.memory_ = std::make_unique<std::vector<std::uint8_t>>(std::move(bytes));
    zip_error_t error;
    zip_error_init(&error);
    std::unique_ptr<zip_source_t, ZipSourceFree> source(
        zip_source_buffer_create(reader.memory_->data(), reader.memory_->size(), 0, &error));
    if (!source) {
        std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw ZipError(text);
    }
    // libzip takes the source only on success; after a failure the unique_ptr still has to free
    // it.
    ZipPtr archive(zip_open_from_source(source.get(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive) {
        std::string text = ErrorText(zip_error_code_zip(&error));
        zip_error_fini(&error);
        throw ZipError(text);
    }
    zip_error_fini(&error);
    source.release();  // the archive owns the source now
    reader.archive_ = std::move(archive);
    reader.ReadDirectory();
    reader.archive_bytes_ = reader.memory_->size();
    reader.direct_ = ZipDirectRead::ForMemory(*reader.memory_);
    return reader;
}

// Entry i of entries_ is libzip's entry i. Read relies on this, using one index for both, so no
// entry may be skipped or reordered here.
void ZipReader::ReadDirectory() {
    const zip_int64_t count = zip_get_num_entries(archive_.get(), 0);
    if (count < 0) throw ZipError(ArchiveError(archive_.get()));
    entries_.reserve(static_cast<std::size_t>(count));
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive_.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &st) != 0)
            throw ZipError(ArchiveError(archive_.get()));
        constexpr zip_uint64_t kNeeded =
            ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC;
        // libzip marks in `valid` which fields it filled in; without these bits the values copied
        // below would mean nothing.
        if ((st.valid & kNeeded) != kNeeded)
            throw ZipError("entry " + std::to_string(i) + " has no size or name");
        ZipEntryInfo e;
        e.name = st.name;
        e.size = st.size;
        e.compressed_size = st.comp_size;
        e.stored = st.comp_method == ZIP_CM_STORE;
        e.encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
        e.crc = st.crc;
        entries_.push_back(std::move(e));
    }
}

// An index out of range throws std::out_of_range from at(), not ZipError. The size tests come
// first because both ways of reading allocate according to the recorded sizes.
AssetBytes ZipReader::Read(std::size_t index) const {
    const ZipEntryInfo& e = entries_.at(index);
    if (e.size > kMaxEntryBytes) throw ZipError("entry \"" + e.name + "\" is larger than 4 GiB");
    // A stored entry must have equal sizes. Any other is held to the deflate ratio, with 1024
    // bytes of slack for tiny entries: 10 compressed bytes may claim up to 10 * 1100 + 1024 =
    // 12024.
    if (e.stored ? e.size != e.compressed_size : e.size > e.compressed_size * kMaxDeflateRatio + 1024)
        throw ZipError("entry \"" + e.name + "\" claims an impossible size");
    if (e.compressed_size > archive_bytes_)
        throw ZipError("entry \"" + e.name + "\" is larger than its archive");
    if (e.encrypted) throw ZipError("entry \"" + e.name + "\" is encrypted");
    if (direct_) {
        // An empty result means the direct way does not serve this entry, and libzip reads it
        // below. The CRC is computed here because these bytes do not pass through libzip's own
        // check.
        if (auto bytes = direct_->Read(index, e.name, e.size, e.compressed_size)) {
            if (libdeflate_crc32(0, bytes->data(), bytes->size()) != e.crc)
                throw ZipError("entry \"" + e.name + "\": CRC error");
            return std::move(*bytes);
        }
    }
    std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(archive_.get(), index, 0));
    if (!file) throw ZipError("entry \"" + e.name + "\": " + ArchiveError(archive_.get()));
    // Grow towards the recorded size as bytes arrive, so that a forged size costs no memory up front.
    const auto size = static_cast<std::size_t>(e.size);
    AssetBytes bytes;
    // Starts at the compressed size, but at least 64 KiB and at most the full size, then doubles.
    // An entry of 1000000 bytes compressed to 100000 goes through 100000, 200000, 400000, 800000
    // and 1000000.
    bytes.resize(std::min<std::size_t>(size, std::max<std::uint64_t>(e.compressed_size, 1 << 16)));
    std::size_t done = 0;
    while (done < size) {
        if (done == bytes.size()) bytes.resize(std::min(size, bytes.size() * 2));
        const zip_int64_t n = zip_fread(file.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) throw ZipError("entry \"" + e.name + "\": " + zip_file_strerror(file.get()));
        if (n == 0) throw ZipError("entry \"" + e.name + "\" is shorter than its recorded size");
        done += static_cast<std::size_t>(n);
    }
    // Reading past the recorded size makes libzip check a deflated entry's CRC.
    std::uint8_t extra;
    const zip_int64_t n = zip_fread(file.get(), &extra, 1);
    if (n < 0) throw ZipError("entry \"" + e.name + "\": " + zip_file_strerror(file.get()));
    if (n > 0) throw ZipError("entry \"" + e.name + "\" is longer than its recorded size");
    return bytes;
}

// The archive goes before memory_, because libzip's source still points into those bytes.
// Afterwards entries_ is empty, so a Read throws std::out_of_range.
void ZipReader::Close() {
    direct_.reset();
    archive_.reset();
    memory_.reset();
    entries_.clear();
}

// ZIP_TRUNCATE ignores what an existing file holds, so the archive starts without entries.
ZipWriter::ZipWriter(const std::filesystem::path& path) : path_(path) {
    int code = 0;
    archive_.reset(zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code));
    if (!archive_) throw ZipError(ErrorText(code));
}

void ZipWriter::Add(const std::string& name, std::span<const std::uint8_t> bytes, bool deflate) {
    // Copied because libzip reads the data only in zip_close, when the caller's span may be long
    // gone.
    auto& buffer =
        buffers_.emplace_back(std::make_unique<std::vector<std::uint8_t>>(bytes.begin(), bytes.end()));
    zip_t* za = archive_.get();
    std::unique_ptr<zip_source_t, ZipSourceFree> source(
        zip_source_buffer(za, buffer->data(), buffer->size(), 0));
    if (!source) throw ZipError(ArchiveError(za));
    // ZIP_FL_OVERWRITE is not given, so adding a name a second time fails instead of replacing the
    // first entry.
    const zip_int64_t index = zip_file_add(za, name.c_str(), source.get(), ZIP_FL_ENC_UTF_8);
    if (index < 0) throw ZipError("entry \"" + name + "\": " + ArchiveError(za));
    source.release();  // the archive owns the source now
    const auto i = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(za, i, deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, deflate ? 9 : 0) != 0 ||
        zip_file_set_dostime(za, i, kDosTime, kDosDate, 0) != 0 ||
        zip_file_set_external_attributes(za, i, 0, ZIP_OPSYS_UNIX, kFileAttributes) != 0)
        throw ZipError("entry \"" + name + "\": " + ArchiveError(za));
}

void ZipWriter::Close() {
    // After a failure archive_ still owns the archive and its deleter discards it. After success
    // libzip has freed it, so the pointer is released, and only then can the buffers go. No Add
    // may follow, as archive_ is null.
    if (zip_close(archive_.get()) != 0) throw ZipError(ArchiveError(archive_.get()));
    (void)archive_.release();  // zip_close freed it
    buffers_.clear();
}

}  // namespace hollin::engine
