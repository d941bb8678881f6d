// Loading every asset of a 50 MB bundle, against reading as many bytes from the same file into a
// fresh buffer per asset (not zero-filled), paired (compare.h); and, to tell costs apart, against
// reading the whole file into one reused buffer.
//
// The bundle mixes what a game ships: large textures and sounds (stored, read straight from the
// file) and many small templates and data files. Both sides run on a warm page cache and a warm
// allocator (every round frees what the one before it made). Assets own their bytes, so a load pays
// for its buffers' memory; the first baseline pays for the same, the second for none. Each side's
// result is checked outside its time: the buffers' sizes, the reused buffer against the file's
// checksum, every loaded asset against the checksum of the bytes it was built from.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "compare.h"
#include "engine/base/asset.h"
#include "engine/bundles/bundle.h"
#include "engine/bundles/bundle_writer.h"

namespace {

namespace fs = std::filesystem;
using hollin::engine::Bytes;

/// Incompressible filler from a fixed seed.
void Fill(Bytes& b, std::size_t from, std::uint64_t seed) {
    for (std::size_t i = from; i < b.size(); ++i) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        b[i] = static_cast<std::uint8_t>(seed >> 56);
    }
}

Bytes Png(std::size_t size, std::uint64_t seed) {
    Bytes b(size);
    const std::uint8_t head[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D',
                                 'R',  0,   0,   2,   0,    0,    0,    2,    0, 8, 6, 0,  0,   0};
    std::copy(std::begin(head), std::end(head), b.begin());
    Fill(b, sizeof head, seed);
    return b;
}

Bytes Wav(std::size_t size, std::uint64_t seed) {
    Bytes b(size);
    const std::uint32_t data = static_cast<std::uint32_t>(size - 44);
    const std::uint8_t head[] = {'R',
                                 'I',
                                 'F',
                                 'F',
                                 0,
                                 0,
                                 0,
                                 0,
                                 'W',
                                 'A',
                                 'V',
                                 'E',
                                 'f',
                                 'm',
                                 't',
                                 ' ',
                                 16,
                                 0,
                                 0,
                                 0,
                                 1,
                                 0,
                                 2,
                                 0,
                                 0x44,
                                 0xac,
                                 0,
                                 0,
                                 0x10,
                                 0xb1,
                                 0x02,
                                 0,
                                 4,
                                 0,
                                 16,
                                 0,
                                 'd',
                                 'a',
                                 't',
                                 'a',
                                 static_cast<std::uint8_t>(data),
                                 static_cast<std::uint8_t>(data >> 8),
                                 static_cast<std::uint8_t>(data >> 16),
                                 static_cast<std::uint8_t>(data >> 24)};
    std::copy(std::begin(head), std::end(head), b.begin());
    Fill(b, sizeof head, seed);
    return b;
}

/// A fast checksum of a byte range (not cryptographic: it catches lost, extra and changed bytes).
std::uint64_t Checksum(const std::uint8_t* p, std::size_t n) {
    std::uint64_t h = 0x9e3779b97f4a7c15ull ^ n;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0x100000001b3ull + (h >> 29);
    }
    for (; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}
std::uint64_t Checksum(std::span<const std::uint8_t> b) {
    return Checksum(b.data(), b.size());
}

/// The bundle, written once per process into a temporary folder that goes with the process, and
/// the checksum of every asset's bytes.
struct BigBundleFile {
    fs::path dir;
    fs::path path;
    std::map<std::string, std::uint64_t> sums;
    std::vector<std::size_t> sizes;  // of every asset, in the order added
    BigBundleFile() {
        std::string tmpl = (fs::temp_directory_path() / "hollin-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        dir = tmpl;
        path = dir / "big.unity3d";
        hollin::engine::BundleWriter w("textures/big.unity3d", false);
        const auto add = [&](const std::string& name, Bytes bytes) {
            sums[name] = Checksum(bytes);
            sizes.push_back(bytes.size());
            w.Add(name, std::move(bytes));
        };
        std::uint64_t seed = 1;
        for (int i = 0; i < 30; ++i) add("Textures/big/t" + std::to_string(i) + ".png", Png(1 << 20, ++seed));
        for (int i = 0; i < 18; ++i) add("Sounds/big/s" + std::to_string(i) + ".wav", Wav(1 << 20, ++seed));
        for (int i = 0; i < 400; ++i) {
            std::string doc = R"({"name":"Panel)" + std::to_string(i) + R"(","children":[)";
            for (int k = 0; k < 40; ++k)
                doc += R"({"name":"Item)" + std::to_string(k) + R"(","rect":{"sizeDelta":[100,30]}},)";
            doc += R"({"name":"End"}]})";
            add("Prefabs/big/p" + std::to_string(i) + ".prefab", Bytes(doc.begin(), doc.end()));
            Bytes data(4096);
            Fill(data, 0, ++seed);
            add("Data/big/d" + std::to_string(i) + ".bytes", std::move(data));
        }
        w.Write(path);
    }
    ~BigBundleFile() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

const BigBundleFile& BigBundle() {
    static const BigBundleFile file;
    return file;
}

/// The bytes an asset holds, whatever its kind.
std::uint64_t AssetChecksum(const hollin::engine::Asset& a) {
    using namespace hollin::engine;
    if (const auto* t = dynamic_cast<const TextAsset*>(&a)) return Checksum(t->bytes());
    if (const auto* t = dynamic_cast<const Texture2D*>(&a)) return Checksum(t->data());
    if (const auto* c = dynamic_cast<const AudioClip*>(&a)) return Checksum(c->data());
    if (const auto* d = dynamic_cast<const DocumentAsset*>(&a))
        return Checksum(reinterpret_cast<const std::uint8_t*>(d->text().data()), d->text().size());
    return 0;
}

/// Reads the whole file at `fd` into `buffer` with plain reads; false when it comes up short.
bool ReadInto(int fd, Bytes& buffer) {
    std::size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t n = ::pread(fd, buffer.data() + done, buffer.size() - done, static_cast<off_t>(done));
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

/// Loads the bundle and every asset, timed; `ok` tells whether every asset holds its bytes.
double LoadEveryAsset(const BigBundleFile& file, bool& ok) {
    using hollin::engine::Bundle;
    hollin::engine::Ref<Bundle> bundle;
    std::vector<hollin::engine::Ref<hollin::engine::Asset>> all;
    const double t = hollin::bench::Seconds([&] {
        bundle = Bundle::LoadFromFile(file.path);
        all = bundle->LoadAllAssets();
    });
    ok = all.size() == file.sums.size();
    for (const auto& a : all) {
        const auto it = a ? file.sums.find(a->Name()) : file.sums.end();
        ok = ok && it != file.sums.end() && it->second == AssetChecksum(*a);
    }
    bundle->Unload(true);
    return t;
}

/// A buffer of `size` bytes whose contents are left as the allocator gives them, as a reader's
/// buffer is before it is read into.
std::unique_ptr<std::uint8_t[]> FreshBuffer(std::size_t size) {
    return std::unique_ptr<std::uint8_t[]>(new std::uint8_t[size]);
}

// The job's baseline: as many bytes as the assets hold, read from the file into a fresh buffer per
// asset (not zero-filled), freed afterwards as the assets' are.
void BM_CompareBundleLoad(benchmark::State& state) {
    const BigBundleFile& file = BigBundle();
    hollin::bench::Comparison c("load every asset of a 50 MB bundle", "pread into fresh buffers",
                                {"ms", 1e3, 1}, 1.5);
    const int fd = ::open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) std::abort();
    const std::uint64_t file_bytes = fs::file_size(file.path);
    for (auto _ : state) {
        bool read_ok = true, load_ok = true;
        c.Round([&] { return LoadEveryAsset(file, load_ok); },
                [&] {
                    std::vector<std::unique_ptr<std::uint8_t[]>> buffers;
                    buffers.reserve(file.sizes.size());
                    std::uint64_t at = 0, total = 0;
                    const double t = hollin::bench::Seconds([&] {
                        for (const std::size_t size : file.sizes) {
                            std::uint8_t* b = buffers.emplace_back(FreshBuffer(size)).get();
                            if (at + size > file_bytes) at = 0;
                            std::size_t done = 0;
                            while (done < size) {
                                const ssize_t n =
                                    ::pread(fd, b + done, size - done, static_cast<off_t>(at + done));
                                if (n <= 0) break;
                                done += static_cast<std::size_t>(n);
                            }
                            read_ok = read_ok && done == size;
                            at += size;
                            total += done;
                        }
                    });
                    read_ok = read_ok && buffers.size() == file.sizes.size() && total > 0;
                    return t;
                });
        if (!hollin::bench::Check(state, read_ok && load_ok, "a side did not produce the expected bytes"))
            break;
    }
    ::close(fd);
    c.Report(state);
    state.counters["assets"] = static_cast<double>(file.sums.size());
}
BENCHMARK(BM_CompareBundleLoad)->Iterations(15)->Unit(benchmark::kMillisecond);

// The same load against reading the whole file into a buffer made once, which pays for no fresh
// memory at all: the gap between this row and the one above is what owning the bytes costs. No
// target: it tells the two costs apart.
void BM_CompareBundleLoadReusedBuffer(benchmark::State& state) {
    const BigBundleFile& file = BigBundle();
    hollin::bench::Comparison c("load every asset of a 50 MB bundle (no fresh memory)",
                                "read the file into a reused buffer", {"ms", 1e3, 1}, std::nullopt);
    const int fd = ::open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
    Bytes buffer(fs::file_size(file.path));
    if (fd < 0 || !ReadInto(fd, buffer)) std::abort();
    const std::uint64_t file_sum = Checksum(buffer);
    for (auto _ : state) {
        bool read_ok = false, load_ok = true;
        c.Round([&] { return LoadEveryAsset(file, load_ok); },
                [&] {
                    const double t = hollin::bench::Seconds([&] { read_ok = ReadInto(fd, buffer); });
                    read_ok = read_ok && Checksum(buffer) == file_sum;
                    return t;
                });
        if (!hollin::bench::Check(state, read_ok && load_ok, "a side did not produce the file's bytes"))
            break;
    }
    ::close(fd);
    c.Report(state);
}
BENCHMARK(BM_CompareBundleLoadReusedBuffer)->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace
