// Loading every asset of a 50 MB bundle, against reading the same file's bytes.
//
// The bundle mixes what a game ships: large textures and sounds (stored, read straight from the
// file) and many small templates and data files (deflated). Both benchmarks run on a warm page
// cache; the figure to compare is BM_BundleLoadAllAssets / BM_ReadFileBytes (target at most 1.5).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/bundle.h"
#include "engine/bundle_writer.h"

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

/// The bundle, written once per process into a temporary folder that goes with the process.
struct BigBundleFile {
    fs::path dir;
    fs::path path;
    BigBundleFile() {
        std::string tmpl = (fs::temp_directory_path() / "hollin-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        dir = tmpl;
        path = dir / "big.unity3d";
        hollin::engine::BundleWriter w("textures/big.unity3d", false);
        std::uint64_t seed = 1;
        for (int i = 0; i < 30; ++i)
            w.Add("Textures/big/t" + std::to_string(i) + ".png", Png(1 << 20, ++seed));
        for (int i = 0; i < 18; ++i) w.Add("Sounds/big/s" + std::to_string(i) + ".wav", Wav(1 << 20, ++seed));
        for (int i = 0; i < 400; ++i) {
            std::string doc = R"({"name":"Panel)" + std::to_string(i) + R"(","children":[)";
            for (int k = 0; k < 40; ++k)
                doc += R"({"name":"Item)" + std::to_string(k) + R"(","rect":{"sizeDelta":[100,30]}},)";
            doc += R"({"name":"End"}]})";
            w.Add("Prefabs/big/p" + std::to_string(i) + ".prefab", Bytes(doc.begin(), doc.end()));
            Bytes data(4096);
            Fill(data, 0, ++seed);
            w.Add("Data/big/d" + std::to_string(i) + ".bytes", std::move(data));
        }
        w.Write(path);
    }
    ~BigBundleFile() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

const fs::path& BigBundle() {
    static const BigBundleFile file;
    return file.path;
}

void BM_ReadFileBytes(benchmark::State& state) {
    const fs::path& path = BigBundle();
    const auto size = fs::file_size(path);
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        Bytes bytes(size);
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_ReadFileBytes)->Unit(benchmark::kMillisecond);

void BM_BundleLoadAllAssets(benchmark::State& state) {
    const fs::path& path = BigBundle();
    const auto size = fs::file_size(path);
    std::size_t assets = 0;
    for (auto _ : state) {
        auto bundle = hollin::engine::Bundle::LoadFromFile(path);
        const auto all = bundle->LoadAllAssets();
        assets = all.size();
        benchmark::DoNotOptimize(all.data());
        bundle->Unload(true);
    }
    state.counters["assets"] = static_cast<double>(assets);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_BundleLoadAllAssets)->Unit(benchmark::kMillisecond);

}  // namespace
