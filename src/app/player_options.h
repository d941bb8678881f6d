#pragma once
// The player's command line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "platform/store_results.h"

namespace hollin::app {

struct PlayerOptions {
    std::optional<long long> frames;
    std::optional<double> seconds;
    double fps = 60;
    /// Wall-clock seconds one request may hold unthrottled frames.
    double io_wait_seconds = 10;
    /// Seconds of silence after which a hot-update transfer fails and is retried; empty: the default.
    std::optional<int> update_stall_seconds;
    engine::RuntimePlatform platform = engine::RuntimePlatform::LinuxPlayer;
    std::string data_dir;
    std::string streaming_assets;
    std::string project;
    bool log = false;
    /// The first script error that no caller receives ends the run with 1 (for test projects); without
    /// it the game goes on and the run's status says that it had errors.
    bool strict = false;
    /// A file that receives the whole log (every level, the scripts' print lines, frame numbers),
    /// whatever --log says: a CI run's artifact.
    std::string log_file;
    /// Frames between which the game sees the network as gone (first and last, both included; a
    /// window with no last frame lasts to the end of the run).
    struct OfflineWindow {
        std::int64_t first = 1;
        std::optional<std::int64_t> last;
    };
    std::vector<OfflineWindow> offline;
    /// Wall-clock seconds a frame may take before the watchdog stops its script code.
    std::optional<double> watchdog;
    /// The seed of the random numbers scripts draw; empty: one from the system's entropy.
    std::optional<std::uint32_t> seed;
    /// The screen size the UI is laid out and snapshots are drawn at.
    int screen_width = 1280;
    int screen_height = 720;
    /// A PNG file to draw the UI into: at the end of frame `snapshot_frame`, or at the end of the run.
    std::string snapshot;
    std::optional<long long> snapshot_frame;
    /// The folder that the pictures scripts ask for (Engine.ScreenCapture.CaptureScreenshot) go to.
    std::string snapshot_dir;
    /// A JSON-lines file of input events to replay.
    std::string input;
    /// Purchase results the store side delivers, each at the start of its frame.
    std::vector<platform::StoreResult> store_results;
    /// Frames at whose start the low-memory warning is raised (low_memory_feed.h).
    std::vector<std::int64_t> low_memory_frames;
    /// For the crash reporter's tests (a hidden option): fail on purpose in frame `crash_frame` with a
    /// host error of this kind (crash_test.h).
    std::string crash_kind;
    long long crash_frame = 0;
    /// Play in a window (window_front_end.h) instead of headless.
    bool window = false;
    /// With `window`: pace frames by the display's vertical sync instead of `fps`.
    bool vsync = false;
    /// With `window`: write the input the window received here, in the --input format.
    std::string record;
    /// The font files text is drawn with, in fallback order; empty: DejaVu Sans and WenQuanYi Micro Hei.
    std::vector<std::string> fonts;
    /// A WAV file to mix everything the audio sources played into, by game time, at `audio_rate` Hz.
    std::string audio_out;
    int audio_rate = 44100;
    /// Serve the script debugger on 127.0.0.1 at this port (0: a free one, printed); none: no debugger.
    std::optional<int> debug_port;
    /// With debug_port: wait for a client to attach before any script runs.
    bool debug_wait = false;
    /// Write the script profile (folded stacks) here, with the frames and the summary beside it.
    std::string profile;
};

/// `hollin new DIR [--name NAME]`: a new game's project folder.
struct NewGameOptions {
    std::string dir;
    /// The game's name as players see it; empty: made from the folder's name.
    std::string name;
};

/// `hollin api`: the script API reference, generated from the class registry.
struct ApiOptions {
    std::string markdown_dir;  // empty: not asked for
    std::string luals_dir;
};

/// The outcome of reading the command line: a game to run, a game to make, the API reference to
/// write, or an exit status to leave with (0 after --help or --version, 2 after a usage error, with
/// the text already printed).
struct ParsedCommandLine {
    std::optional<PlayerOptions> options;
    std::optional<NewGameOptions> new_game;
    std::optional<ApiOptions> api;
    int exit_status = 0;
};

ParsedCommandLine ParseCommandLine(int argc, char** argv);

}  // namespace hollin::app
