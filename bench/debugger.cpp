// What an attached debugger costs a game, each paired with the same run without one:
//   - the demo's story (./hollin.sh demo-story: both releases packed, the patch and game servers on
//     free ports, the player headless and unthrottled), attached with no breakpoints: the time of all
//     its frames (their own work, not the waits for the servers between them);
//   - a game whose every frame runs script code (2,000 entities moved and damaged by small functions),
//     attached with no breakpoints, and attached with a breakpoint in a script that does not run: the
//     time of a frame. The last has no target: it shows what breakpoints cost on LuaJIT, which compiles
//     no call while a call hook is set, on a frame made of little else.
// The player logs its frames' time. The attached side starts it with --debug-port 0 --debug-wait, and a
// client here attaches as an editor does (initialize, attach, its breakpoints, no error stops,
// configurationDone) and stays until the run ends. Every run must end with status 0.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "compare.h"
#include "processes.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// A program run in a child process with its output in a file; it runs while the benchmark reads that
/// file and talks to it.
class Child {
  public:
    Child(std::vector<std::string> args, const fs::path& log) {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    int Wait() {
        int status = 0;
        if (pid_ < 0 || ::waitpid(pid_, &status, 0) != pid_) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    pid_t pid_ = -1;
};

/// The debugger's port once the player has printed it to `log`, within a minute.
std::optional<int> DebugPort(const fs::path& log) {
    static const std::regex line("the debugger listens on 127\\.0\\.0\\.1:([0-9]+)");
    for (int i = 0; i < 3000; ++i) {
        std::smatch m;
        const std::string text = ReadAll(log);
        if (std::regex_search(text, m, line)) return std::stoi(m[1].str());
        std::this_thread::sleep_for(20ms);
    }
    return std::nullopt;
}

/// The frames' time the player logged: a frame's (average) or all of them, in seconds.
std::optional<double> FrameSeconds(const fs::path& log, bool total) {
    static const std::regex line(
        "the frame loop ran [0-9]+ frames, ([0-9.]+) ms of frame time a frame \\(([0-9.]+) ms in all\\)");
    std::smatch m;
    const std::string text = ReadAll(log);
    if (!std::regex_search(text, m, line)) return std::nullopt;
    return std::stod(m[total ? 2 : 1].str()) / 1e3;
}

/// An editor's part: attaches, sets `breakpoints` (a JSON setBreakpoints arguments object, or empty for
/// none), then reads until the player ends the connection.
bool AttachAndStay(int port, const std::string& breakpoints) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return false;
    }
    int seq = 0;
    auto send = [&](const std::string& command, const std::string& arguments) {
        const std::string body = "{\"seq\":" + std::to_string(++seq) +
                                 ",\"type\":\"request\",\"command\":\"" + command +
                                 "\",\"arguments\":" + arguments + "}";
        const std::string framed = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
        return ::send(fd, framed.data(), framed.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(framed.size());
    };
    bool ok = send("initialize", "{\"adapterID\":\"bench\"}") && send("attach", "{}") &&
              (breakpoints.empty() || send("setBreakpoints", breakpoints)) &&
              send("setExceptionBreakpoints", "{\"filters\":[]}") && send("configurationDone", "{}");
    char buffer[65536];
    while (ok) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 120000) <= 0) break;
        if (::recv(fd, buffer, sizeof buffer, 0) <= 0) break;  // the player ended the run
    }
    ::close(fd);
    return ok;
}

/// Runs the player (through `args`, which must give --log); attached: with the debugger and a client
/// that sets `breakpoints`. The frames' time, or nullopt when the run failed.
std::optional<double> Run(std::vector<std::string> args, const fs::path& log, bool attached,
                          const std::string& breakpoints) {
    Child child(std::move(args), log);
    bool client_ok = true;
    if (attached) {
        const auto port = DebugPort(log);
        client_ok = port && AttachAndStay(*port, breakpoints);
    }
    if (child.Wait() != 0 || !client_ok) return std::nullopt;
    return FrameSeconds(log, false);
}

/// The demo's story, as ./hollin.sh plays it; the player's own log is OUT/player.log.
std::optional<double> PlayStory(const fs::path& out, bool attached) {
    fs::remove_all(out);
    fs::create_directories(out.parent_path());
    const fs::path script = fs::path(HOLLIN_SOURCE_DIR) / "hollin.sh";
    std::vector<std::string> args{"bash", script.string(), "demo-story",
                                  fs::path(hollin::bench::PlayerPath()).parent_path().string(), out.string()};
    if (attached) args.insert(args.end(), {"--", "--debug-port", "0", "--debug-wait"});
    Child story(std::move(args), out.string() + ".log");
    bool client_ok = true;
    if (attached) {
        const auto port = DebugPort(out / "player.log");
        client_ok = port && AttachAndStay(*port, "");
    }
    if (story.Wait() != 0 || !client_ok) return std::nullopt;
    return FrameSeconds(out / "player.log", true);
}

void BM_CompareDemoStoryWithDebugger(benchmark::State& state) {
    const fs::path root = fs::temp_directory_path() / ("hollin-bench-debugger-" + std::to_string(::getpid()));
    hollin::bench::Comparison c("demo's frames, debugger attached, no breakpoints", "no debugger",
                                {"ms", 1e3, 1}, 1.3);
    for (auto _ : state) {
        std::optional<double> with, without;
        c.Round([&] { return (with = PlayStory(root / "attached", true)).value_or(0); },
                [&] { return (without = PlayStory(root / "plain", false)).value_or(0); });
        if (!hollin::bench::Check(state, with && without && *with > 0 && *without > 0,
                                  "the demo's story did not complete (see its player.log)"))
            break;
    }
    fs::remove_all(root);
    c.Report(state);
}
BENCHMARK(BM_CompareDemoStoryWithDebugger)->Iterations(9)->Unit(benchmark::kMillisecond);

// A game whose every frame runs script code, and a script of it that never runs.
constexpr const char* kBusyMain = R"lua(
require "game/idle"
local entities = {}
for i = 1, 2000 do entities[i] = {x = i, y = 2 * i, vx = 1, vy = -1, hp = 100} end
local function Move(e, dt)
    e.x = e.x + e.vx * dt
    e.y = e.y + e.vy * dt
end
local function Damage(e)
    if e.hp > 0 then e.hp = e.hp - 1 else e.hp = 100 end
end
function Main()
    local frame = 0
    UpdateBeat:Add(function(dt)
        for i = 1, #entities do
            local e = entities[i]
            Move(e, dt)
            Damage(e)
        end
        frame = frame + 1
        if frame == 300 then Engine.Application.Quit(0) end
    end)
end
)lua";
constexpr const char* kIdle = "Idle = {}\nfunction Idle.Never()\n  return 1\nend\n";

void CompareBusyFrames(benchmark::State& state, const char* job, bool with_breakpoint,
                       std::optional<double> target) {
    const fs::path root = fs::temp_directory_path() / ("hollin-bench-busy-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const fs::path lua = root / "game/Hollin/Lua";
    fs::create_directories(lua / "game");
    std::ofstream(lua / "Main.lua") << kBusyMain;
    std::ofstream(lua / "game/idle.lua") << kIdle;
    const std::string breakpoints = with_breakpoint
                                        ? "{\"source\":{\"path\":\"" + (lua / "game/idle.lua").string() +
                                              "\"},\"breakpoints\":[{\"line\":3}]}"
                                        : "";
    auto args = [&](bool attached) {
        std::vector<std::string> a = {hollin::bench::PlayerPath(),
                                      "run",
                                      "--editor",
                                      "--project",
                                      (root / "game").string(),
                                      "--data-dir",
                                      (root / "data").string(),
                                      "--fps",
                                      "0",
                                      "--frames",
                                      "5000",
                                      "--log"};
        if (attached) a.insert(a.end(), {"--debug-port", "0", "--debug-wait"});
        return a;
    };
    hollin::bench::Comparison c(job, "no debugger", {"ms", 1e3, 1}, target);
    for (auto _ : state) {
        std::optional<double> with, without;
        c.Round(
            [&] { return (with = Run(args(true), root / "attached.log", true, breakpoints)).value_or(0); },
            [&] { return (without = Run(args(false), root / "plain.log", false, "")).value_or(0); });
        if (!hollin::bench::Check(state, with && without && *with > 0 && *without > 0,
                                  "a run did not end well"))
            break;
    }
    fs::remove_all(root);
    c.Report(state);
}

void BM_CompareScriptFramesWithDebugger(benchmark::State& state) {
    CompareBusyFrames(state, "script frames, debugger attached, no breakpoints", false, 1.3);
}
BENCHMARK(BM_CompareScriptFramesWithDebugger)->Iterations(9)->Unit(benchmark::kMillisecond);

void BM_CompareScriptFramesWithBreakpointElsewhere(benchmark::State& state) {
    // No target: on LuaJIT a call hook keeps calls from being compiled, and this frame is mostly calls.
    CompareBusyFrames(state, "script frames, a breakpoint in another script", true, std::nullopt);
}
BENCHMARK(BM_CompareScriptFramesWithBreakpointElsewhere)->Iterations(9)->Unit(benchmark::kMillisecond);

}  // namespace
