#include "app/player_options.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>

#include <CLI/CLI.hpp>

#include "app/crash_test.h"
#include "update/update_settings.h"

namespace hollin::app {

namespace {
/// Refuses what does not read as a finite number ("nan", "inf"), which the range checks let through.
const CLI::Validator kFinite(
    [](const std::string& text) -> std::string {
        double value = 0;
        if (!CLI::detail::lexical_cast(text, value) || !std::isfinite(value))
            return "not a finite number: " + text;
        return {};
    },
    "FINITE");

std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/Hollin";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/Hollin";
    return ".hollin-data";
}
// The limits of snapshot images (the PNG encoder's).
constexpr int kMaxScreenSide = 8192;
constexpr long long kMaxScreenPixels = 8192LL * 4320;

bool ParseScreenSize(const std::string& text, int& width, int& height) {
    static const std::regex form("([0-9]{1,5})x([0-9]{1,5})");
    std::smatch m;
    if (!std::regex_match(text, m, form)) return false;
    const int w = std::stoi(m[1].str()), h = std::stoi(m[2].str());
    if (w < 1 || h < 1 || w > kMaxScreenSide || h > kMaxScreenSide ||
        static_cast<long long>(w) * h > kMaxScreenPixels)
        return false;
    width = w;
    height = h;
    return true;
}
}  // namespace

ParsedCommandLine ParseCommandLine(int argc, char** argv) {
    CLI::App app{"hollin: the player of a Lua-scripted Hollin game, headless or in a window, and its script API "
                 "reference",
                 "hollin"};
    app.require_subcommand(1);
    app.set_version_flag("--version", "hollin 0.1.0");

    PlayerOptions o;
    std::string platform = "linux";
    bool editor = false;
    auto* run =
        app.add_subcommand("run", "Boot the game from its first scene \"AppEnter\" and run the frame loop");
    run->add_option("--frames", o.frames, "Stop after N frames")->check(CLI::PositiveNumber);
    run->add_option("--seconds", o.seconds, "Stop after S seconds of game time")
        ->check(kFinite & CLI::PositiveNumber);
    run->add_option("--fps", o.fps,
                    "Target frame rate; 0 runs unthrottled with a fixed 1/60 s step, deterministic and fast")
        ->check(kFinite & CLI::NonNegativeNumber)
        ->capture_default_str();
    run->add_option("--io-wait", o.io_wait_seconds,
                    "Unthrottled (--fps 0), a frame does not start while a request sent earlier is in "
                    "flight; each request holds frames for at most this many wall-clock seconds, so a "
                    "dead server cannot freeze the game")
        ->check(kFinite & CLI::PositiveNumber)
        ->capture_default_str();
    run->add_option("--update-stall", o.update_stall_seconds,
                    "A hot-update transfer that receives nothing for this many wall-clock seconds fails "
                    "and is retried 10 s of game time later (default " +
                        std::to_string(update::HotUpdateSettings::stall_seconds.Default()) + ")")
        ->check(CLI::Range(1, 3600));
    run->add_option("--platform", platform, "Behave as this platform: android, ios, windows, editor or linux")
        ->capture_default_str();
    run->add_option("--data-dir", o.data_dir, "The writable data folder (default: " + DefaultDataDir() + ")");
    run->add_option("--streaming-assets", o.streaming_assets,
                    "The packaged resources folder (as written by hollin-pack); an \"AppEnter.scene\" in it "
                    "replaces the built-in first scene")
        ->check(CLI::ExistingDirectory);
    run->add_option(
           "--project", o.project,
           "With --editor: the project folder whose Hollin/Lua scripts and templates run as loose files")
        ->check(CLI::ExistingDirectory);
    run->add_flag("--editor", editor, "Behave as the editor (same as --platform editor)");
    run->add_flag("--log", o.log, "Keep the engine log on (boot switches it off otherwise)");
    run->add_option("--watchdog", o.watchdog,
                    "For script tests: a frame whose script code runs longer than SECONDS of wall-clock "
                    "time (an endless loop) is stopped with the script's traceback and the run exits "
                    "non-zero. Watches script code only, not host code; LuaJIT's compiler is off while it "
                    "is on")
        ->option_text("SECONDS")
        ->check(CLI::PositiveNumber);
    std::optional<long long> seed;
    run->add_option("--seed", seed,
                    "Seed the random numbers scripts draw (Util.Random, VectorFunction.GetRandomVector2, the "
                    "tip a ShowTips picks) with N, 0 to 4294967295, so that a run can be repeated; without "
                    "it they are seeded from the system's entropy")
        ->option_text("N")
        ->check(CLI::Range(0LL, static_cast<long long>(UINT32_MAX)));
    std::string screen = "1280x720";
    run->add_option("--screen", screen, "The screen size WxH the UI is laid out and drawn at")
        ->capture_default_str();
    run->add_option("--snapshot", o.snapshot,
                    "Draw the UI into this PNG file at the end of the run (or of --snapshot-frame)");
    run->add_option("--snapshot-frame", o.snapshot_frame,
                    "With --snapshot: draw at the end of frame N instead")
        ->check(CLI::PositiveNumber);
    run->add_option("--snapshot-dir", o.snapshot_dir,
                    "The folder for the screenshots the game's scripts take by name "
                    "(Engine.ScreenCapture.CaptureScreenshot); without it they are refused");
    run->add_option(
           "--input", o.input,
           "Replay the input events of this JSON-lines file, each at the start of the frame it names")
        ->check(CLI::ExistingFile);
    run->add_option(
        "--audio-out", o.audio_out,
        "Mix what the audio sources played (8- and 16-bit PCM WAV clips) into this 16-bit stereo WAV "
        "file at the end of the run: sample N is what sounded at game time N / rate");
    run->add_option("--audio-rate", o.audio_rate,
                    "With --audio-out: the sample rate of the mix, 8000 to 192000 Hz")
        ->check(CLI::Range(8000, 192000))
        ->capture_default_str();

    run->add_flag("--window", o.window,
                  "Play in a window of --screen WxH (resizable; closing it quits) drawn on the GPU, with the "
                  "mouse, touch, keys and text input, and the sound played live; frames are paced by --fps "
                  "(not 0) or --vsync. Headless is the default");
    run->add_flag("--vsync", o.vsync, "With --window: pace frames by the display's vertical sync");
    run->add_option("--record", o.record,
                    "With --window: write the input the window received to this file in the --input format, "
                    "so the session replays headless");

    std::vector<std::string> store_results;
    run->add_option("--store-result", store_results,
                    "Deliver a purchase result as the store side would, at the start of frame FRAME (repeat "
                    "for more; results of one frame arrive in the given order)")
        ->option_text("TEXT@FRAME");
    run->add_option("--low-memory-at", o.low_memory_frames,
                    "Raise the system's low-memory warning at the start of frame FRAME (repeat for more)")
        ->option_text("FRAME")
        ->check(CLI::PositiveNumber);
    std::string crash_test;
    run->add_option("--crash-test", crash_test, "Fail on purpose in a frame (tests of the crash reporter)")
        ->option_text("KIND@FRAME")
        ->group("");  // hidden: not a player feature

    run->add_option("--debug-port", o.debug_port,
                    "Serve the script debugger (the Debug Adapter Protocol) on 127.0.0.1:PORT for an editor to "
                    "attach to; 0 picks a free port. The port is printed on standard error. While a script "
                    "is stopped the game is held")
        ->option_text("PORT")
        ->check(CLI::Range(0, 65535));
    run->add_flag("--debug-wait", o.debug_wait,
                  "With --debug-port: wait for the editor to attach (and send its breakpoints) before any "
                  "script runs");
    run->add_option("--profile", o.profile,
                    "Profile the scripts: FILE gets the script time by call stack as folded stacks "
                    "(microseconds; flame-graph input), FILE.frames.csv each frame's phases (scripts, UI "
                    "layout, drawing, I/O waits), FILE.summary.txt the summary printed at the end")
        ->option_text("FILE");

    ApiOptions api_options;
    auto* api = app.add_subcommand(
        "api", "Write the script API reference from the class registry itself: every module, class, "
               "constructor, method with its overloads, property and enumeration, in registration order");
    api->add_option("--markdown", api_options.markdown_dir, "Write the reference as Markdown files into DIR")
        ->option_text("DIR");
    api->add_option("--luals", api_options.luals_dir,
                    "Write annotation files for the Lua language server into DIR (editors then complete "
                    "and check calls)")
        ->option_text("DIR");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return {std::nullopt, std::nullopt, app.exit(e)};
    } catch (const CLI::CallForAllHelp& e) {
        return {std::nullopt, std::nullopt, app.exit(e)};
    } catch (const CLI::CallForVersion& e) {
        return {std::nullopt, std::nullopt, app.exit(e)};
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "hollin: %s\nRun 'hollin run --help' for the options.\n", e.what());
        return {std::nullopt, std::nullopt, 2};
    }

    if (api->parsed()) {
        if (api_options.markdown_dir.empty() && api_options.luals_dir.empty()) {
            std::fprintf(stderr, "hollin api: give --markdown DIR, --luals DIR or both\n");
            return {std::nullopt, std::nullopt, 2};
        }
        return {std::nullopt, api_options, 0};
    }
    if (o.debug_wait && !o.debug_port) {
        std::fprintf(stderr, "hollin: --debug-wait needs --debug-port PORT\n");
        return {std::nullopt, std::nullopt, 2};
    }
    if (o.watchdog && !std::isfinite(*o.watchdog)) {  // "nan" passes the range check
        std::fprintf(stderr, "hollin: --watchdog: give a positive number of seconds\n");
        return {std::nullopt, std::nullopt, 2};
    }
    if (seed) o.seed = static_cast<std::uint32_t>(*seed);
    if (editor) platform = "editor";
    if (!engine::Application::ParsePlatform(platform, o.platform)) {
        std::fprintf(
            stderr,
            "hollin: --platform: unknown platform '%s' (use android, ios, windows, editor or linux)\n",
            platform.c_str());
        return {std::nullopt, std::nullopt, 2};
    }
    if (!o.project.empty() && o.platform != engine::RuntimePlatform::WindowsEditor) {
        std::fprintf(stderr, "hollin: --project needs --editor: loose project files are an editor feature\n");
        return {std::nullopt, std::nullopt, 2};
    }
    if (!ParseScreenSize(screen, o.screen_width, o.screen_height)) {
        std::fprintf(
            stderr,
            "hollin: --screen: '%s' is not WIDTHxHEIGHT with each side 1..%d and at most %lld pixels\n",
            screen.c_str(), kMaxScreenSide, kMaxScreenPixels);
        return {std::nullopt, std::nullopt, 2};
    }
    if (o.snapshot_frame && o.snapshot.empty()) {
        std::fprintf(stderr, "hollin: --snapshot-frame needs --snapshot FILE.png\n");
        return {std::nullopt, std::nullopt, 2};
    }
    for (const std::string& argument : store_results) {
        auto result = platform::ParseStoreResult(argument);
        if (!result) {
            std::fprintf(stderr, "hollin: --store-result: '%s' is not TEXT@FRAME with a frame from 1 up\n",
                         argument.c_str());
            return {std::nullopt, std::nullopt, 2};
        }
        o.store_results.push_back(std::move(*result));
    }
    if (!crash_test.empty() && !ParseCrashTest(crash_test, o.crash_kind, o.crash_frame)) {
        std::fprintf(stderr, "hollin: --crash-test: '%s' is not KIND@FRAME with KIND one of %s\n",
                     crash_test.c_str(), CrashTestKinds());
        return {std::nullopt, std::nullopt, 2};
    }
    if (run->count("--audio-rate") > 0 && o.audio_out.empty()) {
        std::fprintf(stderr, "hollin: --audio-rate needs --audio-out FILE.wav\n");
        return {std::nullopt, std::nullopt, 2};
    }
    if (o.window && o.fps == 0) {
        std::fprintf(stderr,
                     "hollin: --fps 0 runs unthrottled with simulated time, which a window cannot show; give "
                     "--fps N (with or without --vsync) with --window\n");
        return {std::nullopt, std::nullopt, 2};
    }
    if (!o.window && (o.vsync || !o.record.empty())) {
        std::fprintf(stderr, "hollin: %s needs --window\n", o.vsync ? "--vsync" : "--record");
        return {std::nullopt, std::nullopt, 2};
    }
    if (!o.record.empty() && !o.input.empty() && o.record == o.input) {
        std::fprintf(stderr, "hollin: --record would overwrite the --input file it replays\n");
        return {std::nullopt, std::nullopt, 2};
    }
    if (o.data_dir.empty()) o.data_dir = DefaultDataDir();
    return {o, std::nullopt, 0};
}

}  // namespace hollin::app
