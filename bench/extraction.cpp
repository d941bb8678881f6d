// Extraction as a whole process: the player's first start on a packed set (boot, manifest, copy of
// every listed file into an empty data directory, the list written last, the entry script run),
// against `cp -r` of the same packaged folder, paired (compare.h). Both are programs started the same
// way, so each side's time includes its own start-up.
//
// Two sets, packed once into a temporary folder that goes with the process: 2,000 bundles of
// 100 kB of incompressible data (200 MB) and 200 of them (20 MB), each with the manifest, the script
// bundle and "files.txt". The entry script quits with a code of its own at once. Before each side the
// page cache is written back (sync), so that write-back of one copy does not land in the other's time.
// After each side its copy of the listed files is compared with the packaged ones, byte for byte; a wrong
// exit status or a difference stops the run.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "compare.h"
#include "engine/bundles/resource_list.h"
#include "processes.h"
#include "tools/pack/pack.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kFileSize = 100 * 1000;
// The entry script's exit code: a zero status cannot pass for a run that reached the script.
constexpr int kScriptExitCode = 7;

/// A packed set of `files` bundles, made on first use and removed with the process.
class PackedSet {
  public:
    explicit PackedSet(int files) {
        std::string tmpl = (fs::temp_directory_path() / "hollin-bench-extract-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        root_ = tmpl;
        const fs::path source = root_ / "source";
        fs::create_directories(source / "Hollin/Lua");
        std::ofstream(source / "Hollin/Lua/Main.lua")
            << "function Main() Engine.Application.Quit(" << kScriptExitCode << ") end\n";
        std::mt19937_64 random(42);
        std::string bytes(kFileSize, '\0');
        for (int i = 0; i < files; ++i) {
            for (std::size_t k = 0; k < bytes.size(); k += 8) {
                const std::uint64_t v = random();
                std::memcpy(bytes.data() + k, &v, std::min<std::size_t>(8, bytes.size() - k));
            }
            // A media kind the packer stores as it is: the bundle file is the data plus its header.
            const fs::path dir = source / "Media" / ("m" + std::to_string(i));
            fs::create_directories(dir);
            std::ofstream(dir / "track.ogg", std::ios::binary)
                .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        hollin::tools::PackOptions options;
        options.source = source;
        options.out = packaged();
        options.progress = false;
        hollin::tools::Pack(options);
        fs::remove_all(source);
        // What an extraction copies: the listed files and the list (the packaged folder holds more,
        // such as the game's id, which stays where it is).
        std::ifstream list(packaged() / "files.txt", std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(list), {}};
        for (const auto& file : hollin::engine::ParseResourceList(text).files) files_.emplace_back(file.path);
        files_.emplace_back("files.txt");
    }
    ~PackedSet() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    const fs::path& root() const { return root_; }
    fs::path packaged() const { return root_ / "packaged"; }
    /// Every file an extraction copies, relative to the packaged folder.
    const std::vector<fs::path>& files() const { return files_; }

  private:
    fs::path root_;
    std::vector<fs::path> files_;
};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// Whether every packaged file has an identical copy under `copy`.
bool SameFiles(const PackedSet& set, const fs::path& copy) {
    return std::all_of(set.files().begin(), set.files().end(), [&](const fs::path& rel) {
        return ReadFile(set.packaged() / rel) == ReadFile(copy / rel);
    });
}

void CompareExtraction(benchmark::State& state, int files, const char* job, double target) {
    const PackedSet set(files);
    const std::string player = hollin::bench::PlayerPath();
    hollin::bench::Comparison c(job, "cp -r", {"ms", 1e3, 1}, target);
    const fs::path cp_target = set.root() / "cp";
    const fs::path persistent = set.root() / "persistent";
    for (auto _ : state) {
        int cp_status = -1, player_status = -1;
        bool cp_same = false, player_same = false;
        c.Round(
            [&] {
                ::sync();
                const double t = hollin::bench::Seconds([&] {
                    player_status =
                        hollin::bench::Run({player, "run", "--streaming-assets", set.packaged().string(),
                                            "--data-dir", persistent.string(), "--fps", "0"});
                });
                player_same = SameFiles(set, persistent / "hollin");
                fs::remove_all(persistent);
                return t;
            },
            [&] {
                ::sync();
                const double t = hollin::bench::Seconds([&] {
                    cp_status = hollin::bench::Run({"cp", "-r", set.packaged().string(), cp_target.string()});
                });
                cp_same = SameFiles(set, cp_target);
                fs::remove_all(cp_target);
                return t;
            });
        if (!hollin::bench::Check(state, cp_status == 0 && player_status == kScriptExitCode,
                                  "a program failed") ||
            !hollin::bench::Check(state, cp_same && player_same, "a copy differs from the packaged files"))
            break;
    }
    c.Report(state);
}

void BM_CompareExtraction2000Files(benchmark::State& state) {
    CompareExtraction(state, 2000, "extraction, 2,000 files / 200 MB, whole process", 1.0);
}
BENCHMARK(BM_CompareExtraction2000Files)->Iterations(9)->Unit(benchmark::kMillisecond);

void BM_CompareExtraction200Files(benchmark::State& state) {
    CompareExtraction(state, 200, "extraction, 200 files / 20 MB, whole process", 1.3);
}
BENCHMARK(BM_CompareExtraction200Files)->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace
