// Extracting a packed set of 2,000 files (200 MB) into an empty data directory with the frame loop
// unthrottled, against `cp -r` of the same tree, in the same run.
//
// The set is packed once into a temporary folder (2,000 bundles of 100 kB of incompressible data,
// plus the manifest, the script bundle and "files.txt") and removed at exit. Each iteration times
// `cp -r` of the packaged folder, then the update manager's extraction of it (the start-up path:
// check, delete, copy every listed file, write the list last), each into a fresh folder and each
// after a sync. The figure to compare is the counter `ratio`: the best extraction over the best
// `cp -r` (target at most 1.3).

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "core/app_const.h"
#include "core/app_facade.h"
#include "core/facade.h"
#include "core/main.h"
#include "core/manager_catalog.h"
#include "core/manager_name.h"
#include "engine/application.h"
#include "engine/frame_loop.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "engine/scene_object.h"
#include "engine/task.h"
#include "engine/time.h"
#include "engine/web_client.h"
#include "engine/world.h"
#include "script/util.h"
#include "tools/pack/pack.h"
#include "update/game_manager.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFiles = 2000;
constexpr std::size_t kFileSize = 100 * 1000;

/// The packed set, made on first use and removed at exit.
class PackedSet {
  public:
    static PackedSet& Get() {
        static PackedSet set;
        return set;
    }
    const fs::path& root() const { return root_; }
    fs::path packaged() const { return root_ / "packaged"; }

  private:
    PackedSet() {
        std::string tmpl = (fs::temp_directory_path() / "hollin-bench-extract-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        root_ = tmpl;
        const fs::path source = root_ / "source";
        fs::create_directories(source / "Lua");
        std::ofstream(source / "Lua/Main.lua") << "function Main() end\n";
        std::mt19937_64 random(42);
        std::string bytes(kFileSize, '\0');
        for (int i = 0; i < kFiles; ++i) {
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
        hollin::tools::Pack(options);
        fs::remove_all(source);
    }
    ~PackedSet() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    fs::path root_;
};

void ResetEngine() {
    using namespace hollin;
    engine::World::Reset();
    engine::SceneManager::Reset();
    engine::TaskScheduler::Clear();
    engine::Time::Reset();
    engine::Application::Reset();
    core::Facade::ResetRegistry();
    core::ManagerCatalog::Clear();
    core::Main::ResetStatics();
    core::AppConst::Reset();
    script::Util::ResetDataPathCache();
}

/// Extracts the packaged set into `persistent`/hollin/ and returns the seconds it took.
double Extract(const fs::path& packaged, const fs::path& persistent) {
    using namespace hollin;
    ResetEngine();
    engine::Log::SetEnabled(false);
    engine::Application::SetStreamingAssetsPath(packaged.string());
    engine::Application::SetPersistentDataPath(persistent.string());
    const std::string list = script::Util::DataPath() + "files.txt";
    engine::DontDestroyOnLoad(*engine::SceneObject::Create(core::Facade::kRootObjectName));
    const int hook = engine::FrameLoop::AddFrameHook([] { engine::WebClient::PumpCompletions(); });
    // The update manager alone: no manifest request, no script start to wait for.
    core::AppFacade::Instance().AddManager<update::GameManager>(core::ManagerName::Game);
    auto game = core::AppFacade::Instance().GetManager<update::GameManager>(core::ManagerName::Game);

    const auto start = Clock::now();
    game->CheckExtractResource({});
    while (!fs::exists(list)) engine::FrameLoop::RunFrame(1.0f / 60);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    engine::FrameLoop::RemoveFrameHook(hook);
    ResetEngine();
    return seconds;
}

double Copy(const fs::path& packaged, const fs::path& target) {
    const std::string command = "cp -r '" + packaged.string() + "' '" + target.string() + "'";
    const auto start = Clock::now();
    if (std::system(command.c_str()) != 0) std::abort();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_ExtractVersusCp(benchmark::State& state) {
    const PackedSet& set = PackedSet::Get();
    double extract_total = 0, cp_total = 0;
    double extract_best = 1e9, cp_best = 1e9;
    for (auto _ : state) {
        const fs::path cp_target = set.root() / "cp";
        const fs::path persistent = set.root() / "persistent";
        // Each copy starts with no dirty pages left by the one before, so write-back of one does not
        // land in the other's time.
        ::sync();
        const double cp = Copy(set.packaged(), cp_target);
        ::sync();
        const double extract = Extract(set.packaged(), persistent);
        state.SetIterationTime(extract);
        extract_total += extract;
        cp_total += cp;
        extract_best = std::min(extract_best, extract);
        cp_best = std::min(cp_best, cp);
        state.PauseTiming();
        fs::remove_all(cp_target);
        fs::remove_all(persistent);
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["extract_s"] = extract_total / n;
    state.counters["cp_s"] = cp_total / n;
    // On a shared machine the best of each is the steadier comparison.
    state.counters["extract_best_s"] = extract_best;
    state.counters["cp_best_s"] = cp_best;
    state.counters["ratio"] = extract_best / cp_best;
    state.counters["MB"] = static_cast<double>(kFiles) * kFileSize / 1e6;
}
BENCHMARK(BM_ExtractVersusCp)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
