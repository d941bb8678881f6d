// The player's start-up as a whole process: from the start of `hollin run` on a minimal game (a
// project whose Main.lua has a Main that quits at once) to its exit, against `luajit -e` running the
// same script, paired (compare.h). Both are programs started the same way, so each side's time is its
// own start, the script and its exit. The aim is a time of its own too: at most 10 ms to the first
// Main().
//
// The project folder and the data folder are made once in a temporary folder that goes with the
// process. Each side must end with the script's own exit code; anything else stops the run.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "compare.h"
#include "processes.h"

namespace {

namespace fs = std::filesystem;

// The script's exit code: a zero status cannot pass for a run that reached the script.
constexpr int kScriptExitCode = 7;

class MinimalGame {
  public:
    MinimalGame() {
        std::string tmpl = (fs::temp_directory_path() / "hollin-bench-startup-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        root_ = tmpl;
        fs::create_directories(project() / "Hollin/Lua");
        std::ofstream(project() / "Hollin/Lua/Main.lua")
            << "function Main() Engine.Application.Quit(" << kScriptExitCode << ") end\n";
    }
    ~MinimalGame() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    fs::path project() const { return root_ / "project"; }
    fs::path data() const { return root_ / "data"; }

  private:
    fs::path root_;
};

void BM_CompareStartUp(benchmark::State& state) {
    if (!hollin::bench::OnPath("luajit")) {
        state.SkipWithError("luajit is not installed (./hollin.sh setup installs it)");
        return;
    }
    const MinimalGame game;
    const std::string player = hollin::bench::PlayerPath();
    hollin::bench::Comparison c("player start to the first Main(), minimal game",
                                "luajit -e, the same script", {"ms", 1e3, 1}, std::nullopt);
    c.AtMost(10);
    const std::string script = "function Main() os.exit(" + std::to_string(kScriptExitCode) + ") end Main()";
    for (auto _ : state) {
        int player_status = -1, luajit_status = -1;
        c.Round(
            [&] {
                return hollin::bench::Seconds([&] {
                    player_status =
                        hollin::bench::Run({player, "run", "--editor", "--project", game.project(),
                                            "--data-dir", game.data(), "--fps", "0"});
                });
            },
            [&] {
                return hollin::bench::Seconds([&] {
                    luajit_status = hollin::bench::Run({"luajit", "-e", script});
                });
            });
        if (!hollin::bench::Check(state, player_status == kScriptExitCode && luajit_status == kScriptExitCode,
                                  "a program did not end with the script's exit code"))
            break;
    }
    c.Report(state);
}
BENCHMARK(BM_CompareStartUp)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
