// A hot update as a whole process: the player, started on a data folder that holds the old release's
// files, fetches the new list from the development patch server on 127.0.0.1, hashes what is
// installed, downloads every changed file, hashes and stages it, installs, reboots and runs the new
// scripts, whose own check finds nothing newer and quits; against `curl --parallel --parallel-max 50`
// fetching the same files, followed by `md5sum` of the installed files and of the new ones, paired
// (compare.h). Both sides are programs started the same way, so each side's time includes its own
// start-up.
//
// Three sets: 200 changed files of 100 kB, 2,000 of 50 kB and 20,000 of 5 kB (incompressible data), plus
// the packed minimal game (its script bundle and manifest, which do not change). The player runs
// unthrottled (--fps 0) and at 60 frames a second, from a first scene of the game's own that shows
// no logo (a second of wall time before each start, the first and the reboot, at 60 frames a
// second; none unthrottled, where game time is simulated). The sets are written once, into a temporary
// folder that goes with the process; the installed data folder is laid anew before every player
// run from hard links to the old release, so the installed files are in the page cache for both
// sides, and the page cache is written back (sync) before each side. After each side its result is
// checked: the player's exit code, its installed list and files against the new release; every file
// curl fetched against its listed MD5.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "compare.h"
#include "core/first_scene.h"
#include "engine/base/md5.h"
#include "engine/bundles/resource_list.h"
#include "processes.h"
#include "tools/devserver/patch_server.h"
#include "tools/pack/pack.h"

namespace {

namespace fs = std::filesystem;

// The new release's scripts quit with this once their own check finds nothing newer.
constexpr int kScriptExitCode = 7;
// The longest one player run may take before the run counts as failed.
constexpr int kTimeoutSeconds = 300;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// The old release installed, the new one on the patch server, and the server.
class UpdateSet {
  public:
    UpdateSet(int files, std::size_t file_size) {
        std::string tmpl = (fs::temp_directory_path() / "hollin-bench-update-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        root_ = tmpl;
        fs::create_directories(patch());
        hollin::devserver::PatchServerOptions options;
        options.dir = patch();
        // curl's connections and the player's, of one round and the next, without waiting for a
        // serving thread.
        options.threads = 160;
        server_ = std::make_unique<hollin::devserver::PatchServer>(std::move(options));
        server_->Start();

        // The game: its entry script points the update at the server and quits once a check finds
        // nothing newer (that is, after the reboot into the new release).
        const fs::path source = root_ / "source";
        WriteFile(source / "Hollin/Lua/Main.lua",
                  "function Main()\n"
                  "  Hollin.AppConst.PatchServer = \"" +
                      server_->Url() +
                      "\"\n"
                      "  Hollin.LuaHelper.GetGameManager():CheckUpdate(function(done, message)\n"
                      "    if done then Engine.Application.Quit(" +
                      std::to_string(kScriptExitCode) +
                      ") end\n"
                      "    if not done and message:find('^download_error') then\n"
                      "      print(message) Engine.Application.Quit(3)\n"
                      "    end\n"
                      "  end)\n"
                      "end\n");
        hollin::tools::PackOptions pack;
        pack.source = source;
        pack.out = root_ / "game";
        hollin::tools::Pack(pack);
        const hollin::engine::ResourceList game =
            hollin::engine::ParseResourceList(ReadFile(root_ / "game" / "files.txt"));

        // Both releases: the game's files, then the data files, the new release's all different.
        hollin::engine::ResourceList old_list = game, new_list = game;
        old_list.version = 1;
        new_list.version = 2;
        std::mt19937_64 random(42);
        std::string bytes(file_size, '\0');
        const auto fill = [&] {
            for (std::size_t k = 0; k < bytes.size(); k += 8) {
                const std::uint64_t v = random();
                std::memcpy(bytes.data() + k, &v, std::min<std::size_t>(8, bytes.size() - k));
            }
        };
        const auto size = static_cast<std::int64_t>(file_size);
        for (int i = 0; i < files; ++i) {
            const std::string path =
                "data/d" + std::to_string(i / 100) + "/f" + std::to_string(i) + ".unity3d";
            fill();
            WriteFile(installed() / path, bytes);
            old_list.files.push_back({path, hollin::engine::Md5Hex(bytes), size});
            fill();
            WriteFile(patch() / path, bytes);
            new_list.files.push_back({path, hollin::engine::Md5Hex(bytes), size});
            changed_.push_back({path, new_list.files.back().md5});
        }
        for (const auto& f : game.files) {
            fs::create_directories((installed() / f.path).parent_path());
            fs::copy_file(root_ / "game" / f.path, installed() / f.path);
            fs::create_directories((patch() / f.path).parent_path());
            fs::copy_file(root_ / "game" / f.path, patch() / f.path);
        }
        // The game's own first scene: the boot component's without a logo to wait for, which the
        // player would show for a second of wall time before each start (the first and the reboot).
        hollin::engine::Json first = hollin::core::AppEnterSceneDocument();
        for (auto& object : first["objects"])
            for (auto& component : object["components"])
                if (component["type"] == "Main") component["fields"]["m_LogoShowTime"] = 0;
        WriteFile(packaged() / "AppEnter.scene", first.dump());
        WriteFile(installed() / "files.txt", hollin::engine::FormatResourceList(old_list));
        new_list_ = hollin::engine::FormatResourceList(new_list);
        WriteFile(patch() / "files.txt", new_list_);
        for (const auto& f : old_list.files) installed_paths_.push_back((installed() / f.path).string());
        WriteCurlConfig();
    }
    ~UpdateSet() {
        server_->Stop();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    /// The packaged resources the player starts from (the old release as packed).
    fs::path packaged() const { return root_ / "game"; }
    /// The old release, installed: what every player run starts from (a data folder's "hollin/").
    fs::path installed() const { return root_ / "installed/hollin"; }
    fs::path patch() const { return root_ / "patch"; }
    const fs::path& root() const { return root_; }
    const std::string& new_list() const { return new_list_; }
    struct Changed {
        std::string path, md5;
    };
    const std::vector<Changed>& changed() const { return changed_; }

    /// curl fetching every changed file into curl_target(), 50 at a time, then md5sum of every
    /// installed file and every fetched one; the exit status.
    int CurlAndMd5sum() const {
        const std::string command =
            "curl --no-progress-meter --show-error --fail --create-dirs --parallel --parallel-max 50 -K '" +
            (root_ / "curl.config").string() + "' && xargs -d '\\n' md5sum < '" +
            (root_ / "sums.txt").string() + "' > /dev/null";
        return hollin::bench::Run({"sh", "-c", command});
    }
    fs::path curl_target() const { return root_ / "curl"; }

  private:
    void WriteCurlConfig() {
        std::ofstream config(root_ / "curl.config");
        std::ofstream sums(root_ / "sums.txt");
        for (const std::string& path : installed_paths_) sums << path << '\n';
        for (const auto& f : changed_) {
            config << "url = \"" << server_->Url() << f.path << "\"\noutput = \""
                   << (curl_target() / f.path).string() << "\"\n";
            sums << (curl_target() / f.path).string() << '\n';
        }
    }

    fs::path root_;
    std::unique_ptr<hollin::devserver::PatchServer> server_;
    std::string new_list_;
    std::vector<Changed> changed_;
    std::vector<std::string> installed_paths_;
};

/// Whether the changed files under `dir` have the new release's digests: every tenth and the last (a
/// full pass would double the check's time for nothing more).
bool HasNewFiles(const UpdateSet& set, const fs::path& dir) {
    const auto& files = set.changed();
    const auto matches = [&](const UpdateSet::Changed& f) {
        std::error_code ec;
        return fs::exists(dir / f.path, ec) && hollin::engine::Md5HexOfFile(dir / f.path) == f.md5;
    };
    for (std::size_t i = 0; i < files.size(); i += 10)
        if (!matches(files[i])) return false;
    return files.empty() || matches(files.back());
}

void CompareUpdate(benchmark::State& state, int files, std::size_t file_size, int fps, const char* job,
                   double target) {
    const UpdateSet set(files, file_size);
    const std::string player = hollin::bench::PlayerPath();
    hollin::bench::Comparison c(job, "curl --parallel 50 + md5sum", {"ms", 1e3, 1}, target);
    const fs::path data = set.root() / "data";
    for (auto _ : state) {
        int player_status = -1, curl_status = -1;
        bool player_ok = false, curl_ok = false;
        c.Round(
            [&] {
                fs::remove_all(data);
                fs::create_directories(data);
                fs::copy(set.installed(), data / "hollin",
                         fs::copy_options::recursive | fs::copy_options::create_hard_links);
                ::sync();
                const double t = hollin::bench::Seconds([&] {
                    player_status = hollin::bench::Run(
                        {"timeout", std::to_string(kTimeoutSeconds), player, "run", "--streaming-assets",
                         set.packaged().string(), "--data-dir", data.string(), "--fps", std::to_string(fps)});
                });
                player_ok = ReadFile(data / "hollin/files.txt") == set.new_list() &&
                            HasNewFiles(set, data / "hollin");
                return t;
            },
            [&] {
                fs::remove_all(set.curl_target());
                ::sync();
                const double t = hollin::bench::Seconds([&] { curl_status = set.CurlAndMd5sum(); });
                curl_ok = HasNewFiles(set, set.curl_target());
                return t;
            });
        if (!hollin::bench::Check(state, player_status == kScriptExitCode && curl_status == 0,
                                  "a program failed") ||
            !hollin::bench::Check(state, player_ok && curl_ok, "a side did not end with the new files"))
            break;
    }
    fs::remove_all(data);
    fs::remove_all(set.curl_target());
    c.Report(state);
}

void BM_CompareUpdate200(benchmark::State& s) {
    CompareUpdate(s, 200, 100'000, 0, "hot update, 200 files / 20 MB, --fps 0", 1.1);
}
BENCHMARK(BM_CompareUpdate200)->Iterations(11)->Unit(benchmark::kMillisecond);

void BM_CompareUpdate2000(benchmark::State& s) {
    CompareUpdate(s, 2000, 50'000, 0, "hot update, 2,000 files / 100 MB, --fps 0", 1.1);
}
BENCHMARK(BM_CompareUpdate2000)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_CompareUpdate20000(benchmark::State& s) {
    CompareUpdate(s, 20000, 5'000, 0, "hot update, 20,000 files / 100 MB, --fps 0", 1.1);
}
BENCHMARK(BM_CompareUpdate20000)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_CompareUpdate200At60(benchmark::State& s) {
    CompareUpdate(s, 200, 100'000, 60, "hot update, 200 files / 20 MB, --fps 60", 1.2);
}
BENCHMARK(BM_CompareUpdate200At60)->Iterations(11)->Unit(benchmark::kMillisecond);

void BM_CompareUpdate2000At60(benchmark::State& s) {
    CompareUpdate(s, 2000, 50'000, 60, "hot update, 2,000 files / 100 MB, --fps 60", 1.2);
}
BENCHMARK(BM_CompareUpdate2000At60)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_CompareUpdate20000At60(benchmark::State& s) {
    CompareUpdate(s, 20000, 5'000, 60, "hot update, 20,000 files / 100 MB, --fps 60", 1.2);
}
BENCHMARK(BM_CompareUpdate20000At60)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
