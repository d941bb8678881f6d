// The direct reader of ZIP entries, which finds an entry's bytes from the central directory and the
// local header itself instead of through libzip: any archive is either read or left to libzip, never a
// crash. It is asked, as the bundle reader asks it, for each entry libzip lists, with libzip's name and
// sizes and the same bounds; bytes it returns whose CRC matches must be exactly what libzip reads.

#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include <libdeflate.h>

#include "engine/bundles/zip_direct_read.h"

namespace {

constexpr std::uint64_t kMaxEntry = 1 << 20;  // the fuzzer's bound on what an entry may unpack to
constexpr std::uint64_t kMaxRatio = 100;      // as the bundle reader's

struct ZipClose {
    void operator()(zip_t* z) const { zip_discard(z); }
};

std::vector<std::uint8_t> ReadWithLibzip(zip_t* archive, zip_uint64_t index, std::uint64_t size) {
    std::vector<std::uint8_t> out;
    zip_file_t* f = zip_fopen_index(archive, index, 0);
    if (!f) return out;
    out.resize(size);
    const zip_int64_t n = zip_fread(f, out.data(), size);
    zip_fclose(f);
    out.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using hollin::engine::ZipDirectRead;
    const std::span<const std::uint8_t> bytes(data, size);
    const std::unique_ptr<ZipDirectRead> direct = ZipDirectRead::ForMemory(bytes);
    if (!direct) return 0;
    // An index past any directory a ZIP without its 64-bit fields can hold is left to libzip.
    if (direct->Read(1u << 20, "a", 1, 1)) std::abort();

    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(data, size, 0, &error);
    if (!source) return 0;
    std::unique_ptr<zip_t, ZipClose> archive(zip_open_from_source(source, ZIP_RDONLY, &error));
    if (!archive) {
        zip_source_free(source);
        return 0;
    }
    const zip_int64_t count = std::min<zip_int64_t>(zip_get_num_entries(archive.get(), 0), 64);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 || !st.name) continue;
        if (st.size > kMaxEntry || st.comp_size > size) continue;
        const bool stored = st.comp_method == ZIP_CM_STORE;
        if (stored ? st.size != st.comp_size : st.size > st.comp_size * kMaxRatio + 1024) continue;
        const auto read = direct->Read(static_cast<std::size_t>(i), st.name, st.size, st.comp_size);
        if (!read) continue;
        if (read->size() != st.size) std::abort();
        if (libdeflate_crc32(0, read->data(), read->size()) != st.crc) continue;
        if (st.encryption_method == ZIP_EM_NONE &&
            !std::ranges::equal(ReadWithLibzip(archive.get(), static_cast<zip_uint64_t>(i), st.size), *read))
            std::abort();
    }
    return 0;
}
