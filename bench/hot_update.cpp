// A hot update of 2,000 changed files (200 MB) from the development patch server on 127.0.0.1 with
// the frame loop unthrottled, against `curl --parallel --parallel-max 50` fetching the same files
// followed by `md5sum` of them, in the same run.
//
// The patch folder (2,000 files of 100 kB of incompressible data and their "files.txt") is written
// once into a temporary folder and removed at exit. Each iteration times curl and md5sum into a fresh
// folder, then the update manager's full update into a data directory whose installed list names
// every file with another digest: the list fetched, every file downloaded, hashed as it arrives,
// staged and installed, up to the reboot. The figure to compare is the counter `ratio`: the best
// update over the best curl + md5sum (target at most 1.2). `peak_rss_MB` is the most memory the
// process held during the updates; the patch server runs in the same process, so it is an upper
// bound for the player.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "core/app_const.h"
#include "core/app_facade.h"
#include "core/facade.h"
#include "core/main.h"
#include "core/manager_name.h"
#include "engine/app/application.h"
#include "engine/base/log.h"
#include "engine/base/md5.h"
#include "engine/base/process_state.h"
#include "engine/bundles/resource_list.h"
#include "engine/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/web/web_client.h"
#include "script/util/util.h"
#include "tools/devserver/patch_server.h"
#include "update/game_manager.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFiles = 2000;
constexpr std::size_t kFileSize = 100 * 1000;

void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// The patch folder and its server, made on first use and removed at exit.
class PatchSet {
  public:
    static PatchSet& Get() {
        static PatchSet set;
        return set;
    }
    const fs::path& root() const { return root_; }
    fs::path patch() const { return root_ / "patch"; }
    const std::vector<std::string>& paths() const { return paths_; }
    /// The installed list: the same paths, every digest another.
    const std::string& stale_list() const { return stale_list_; }
    hollin::devserver::PatchServer& server() { return *server_; }

  private:
    PatchSet() {
        std::string tmpl = (fs::temp_directory_path() / "hollin-bench-update-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        root_ = tmpl;
        std::mt19937_64 random(42);
        std::string bytes(kFileSize, '\0');
        hollin::engine::ResourceList list, stale;
        list.version = 2;
        stale.version = 1;
        for (int i = 0; i < kFiles; ++i) {
            for (std::size_t k = 0; k < bytes.size(); k += 8) {
                const std::uint64_t v = random();
                std::memcpy(bytes.data() + k, &v, std::min<std::size_t>(8, bytes.size() - k));
            }
            const std::string path =
                "data/d" + std::to_string(i / 100) + "/f" + std::to_string(i) + ".unity3d";
            WriteFile(patch() / path, bytes);
            paths_.push_back(path);
            const auto size = static_cast<std::int64_t>(bytes.size());
            list.files.push_back({path, hollin::engine::Md5Hex(bytes), size});
            stale.files.push_back({path, hollin::engine::Md5Hex("old " + path), size});
        }
        WriteFile(patch() / "files.txt", hollin::engine::FormatResourceList(list));
        stale_list_ = hollin::engine::FormatResourceList(stale);
        hollin::devserver::PatchServerOptions options;
        options.dir = patch();
        // curl's connections and the player's, of one iteration and the next, without waiting for a
        // serving thread.
        options.threads = 160;
        server_ = std::make_unique<hollin::devserver::PatchServer>(std::move(options));
        server_->Start();
    }
    ~PatchSet() {
        server_->Stop();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    fs::path root_;
    std::vector<std::string> paths_;
    std::string stale_list_;
    std::unique_ptr<hollin::devserver::PatchServer> server_;
};

/// curl fetching every file, 50 at a time, then md5sum of them all; the seconds it took.
double CurlAndMd5sum(PatchSet& set, const fs::path& target) {
    const fs::path config = set.root() / "curl.config";
    {
        std::ofstream out(config);
        for (const std::string& path : set.paths())
            out << "url = \"" << set.server().Url() << path << "\"\noutput = \"" << (target / path).string()
                << "\"\n";
    }
    const fs::path sums = set.root() / "sums.txt";
    {
        std::ofstream out(sums);
        for (const std::string& path : set.paths()) out << (target / path).string() << '\n';
    }
    const std::string command =
        "curl --no-progress-meter --show-error --fail --create-dirs --parallel --parallel-max 50 -K '" +
        config.string() + "' && xargs -d '\\n' md5sum < '" + sums.string() + "' > /dev/null";
    const auto start = Clock::now();
    if (std::system(command.c_str()) != 0) std::abort();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

/// The full update into `persistent`/hollin/ up to the reboot; the seconds it took.
double Update(PatchSet& set, const fs::path& persistent) {
    using namespace hollin;
    engine::ProcessState::ResetAll();
    engine::Log::SetEnabled(false);
    engine::Application::SetPersistentDataPath(persistent.string());
    const std::string data = script::Util::DataPath();
    WriteFile(data + "files.txt", set.stale_list());
    core::AppConst::PatchServer = set.server().Url();
    engine::DontDestroyOnLoad(*engine::SceneObject::Create(core::Facade::kRootObjectName));
    // The update manager alone: no manifest request, no script start to wait for.
    core::AppFacade::Instance().AddManager<update::GameManager>(core::ManagerName::Game);
    auto game = core::AppFacade::Instance().GetManager<update::GameManager>(core::ManagerName::Game);

    const auto start = Clock::now();
    game->CheckUpdate({});
    game = {};
    // As the player runs unthrottled frames.
    while (!core::Main::rebooted) {
        engine::FrameLoop::RunSettledFrame(1.0f / 60);
        if (Clock::now() - start > std::chrono::minutes(2)) {
            std::fprintf(stderr, "bench_hot_update: the update did not finish within two minutes\n");
            std::abort();
        }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    std::ifstream installed(data + "files.txt", std::ios::binary), published(set.patch() / "files.txt");
    const std::string installed_list{std::istreambuf_iterator<char>(installed), {}};
    const std::string published_list{std::istreambuf_iterator<char>(published), {}};
    if (installed_list != published_list ||
        hollin::engine::Md5HexOfFile(data + set.paths().back()) !=
            hollin::engine::Md5HexOfFile((set.patch() / set.paths().back()).string()))
        std::abort();
    engine::WebClient::Shutdown();
    engine::ProcessState::ResetAll();
    return seconds;
}

/// The process's peak resident memory in MB since the last ResetPeakRss.
double PeakRssMb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) / 1024;
    return 0;
}
void ResetPeakRss() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_UpdateVersusCurl(benchmark::State& state) {
    PatchSet& set = PatchSet::Get();
    double update_total = 0, curl_total = 0;
    double update_best = 1e9, curl_best = 1e9;
    double peak = 0;
    for (auto _ : state) {
        const fs::path curl_target = set.root() / "curl";
        const fs::path persistent = set.root() / "persistent";
        ::sync();
        const double curl = CurlAndMd5sum(set, curl_target);
        ::sync();
        ResetPeakRss();
        const double update = Update(set, persistent);
        peak = std::max(peak, PeakRssMb());
        state.SetIterationTime(update);
        update_total += update;
        curl_total += curl;
        update_best = std::min(update_best, update);
        curl_best = std::min(curl_best, curl);
        state.PauseTiming();
        fs::remove_all(curl_target);
        fs::remove_all(persistent);
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["update_s"] = update_total / n;
    state.counters["curl_md5sum_s"] = curl_total / n;
    // On a shared machine the best of each is the steadier comparison.
    state.counters["update_best_s"] = update_best;
    state.counters["curl_md5sum_best_s"] = curl_best;
    state.counters["ratio"] = update_best / curl_best;
    state.counters["peak_rss_MB"] = peak;
    state.counters["MB"] = static_cast<double>(kFiles) * kFileSize / 1e6;
}
BENCHMARK(BM_UpdateVersusCurl)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
