/*
 * Turns argv into options for a run, a new game or the API writer, or into a bare exit status; a
 * result carries at most one of the three. Options are bound to local variables, one Parse call
 * fills them, and checks that span several options or convert text follow. Order matters there:
 * the platform is resolved before --project is judged, and the data folder is derived after both
 * the project and the packaged resources are known. A refusal in those checks becomes a usage
 * error with its status.
 */
#include "app/player_options.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>

#include "app/crash_test.h"
#include "engine/bundles/game_id.h"
#include "tools/cli/command_line.h"
#include "update/update_settings.h"

namespace hollin::app {

namespace {

// Frames and frame numbers on the command line: from 1 up to what the input replay files allow.
constexpr long long kMaxFrame = 1LL << 40;

/// The machine's folder of every game's data: $XDG_DATA_HOME/Hollin or ~/.local/share/Hollin.
std::string MachineDataFolder() {
    // A variable set to the empty string counts as unset; otherwise an empty XDG_DATA_HOME would
    // give "/Hollin" at the root of the file system.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/Hollin";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/Hollin";
    // With neither variable set the folder is relative, so it depends on the directory the run was
    // started from.
    return ".hollin-data";
}

/// The game's own data folder below the machine's: its id from the packaged resources (written by
/// hollin-pack) or, in the editor, from the project folder; "default" when the run names neither.
std::string DefaultDataDir(const PlayerOptions& o) {
    std::string id = "default";
    // The project wins when both folders are given. Packaged resources that yield no id keep
    // "default", while an exception from reading it passes through to ParseCommandLine, which
    // reports it.
    if (!o.project.empty())
        id = engine::GameIdFromFolder(o.project);
    else if (!o.streaming_assets.empty())
        id = engine::ReadGameId(o.streaming_assets).value_or(id);
    return MachineDataFolder() + "/" + id;
}

// The limits of snapshot images (the PNG encoder's).
constexpr int kMaxScreenSide = 8192;
// That is 35,389,440 pixels, a tighter limit than the two sides together: 8192x8192 passes the
// side check but has 67,108,864 pixels and is refused.
constexpr long long kMaxScreenPixels = 8192LL * 4320;

// Returns false without touching width and height when the text is refused; both are written
// together once every check has passed.
bool ParseScreenSize(const std::string& text, int& width, int& height) {
    // The whole text has to match, so "1280x" and "1280X720" fail. Five digits at most keep
    // std::stoi within int: the largest number that reaches it is 99999.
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

/// "FRAME" or "FIRST-LAST", frames from 1 up and LAST not before FIRST.
std::optional<PlayerOptions::OfflineWindow> ParseOfflineWindow(const std::string& text) {
    // Thirteen digits are just enough to write kMaxFrame, 1099511627776, and always fit
    // std::stoll. A larger number of that length, such as 9999999999999, passes here and is
    // refused by the range check.
    static const std::regex form("([0-9]{1,13})(?:-([0-9]{1,13}))?");
    std::smatch m;
    if (!std::regex_match(text, m, form)) return std::nullopt;
    PlayerOptions::OfflineWindow w;
    w.first = std::stoll(m[1].str());
    // A missing second group leaves last empty, which OfflineFeed reads as a window open to the
    // end of the run: "30" starts at frame 30 and does not close.
    if (m[2].matched) w.last = std::stoll(m[2].str());
    // "20-20" is a valid window of one frame, while "30-20" and "0-5" are refused.
    if (w.first < 1 || w.first > kMaxFrame || (w.last && (*w.last < w.first || *w.last > kMaxFrame)))
        return std::nullopt;
    return w;
}

// The option targets are references into n, so the caller's object has to stay alive until the
// command line has been parsed.
void AddNewCommand(CLI::App& app, NewGameOptions& n) {
    auto* cmd = app.add_subcommand(
        "new", "Make a new game in DIR that runs at once with: hollin run --editor --project DIR");
    cmd->add_option("DIR", n.dir, "The folder to make (it must not exist, or be empty)")->required();
    cmd->add_option("--name", n.name, "The game's name as players see it (default: made from DIR's name)");
}

// Hands back the subcommand so that the caller can ask after parsing whether it was given, and can
// tie a usage error to it. As with AddNewCommand, a has to outlive the parse.
CLI::App* AddApiCommand(CLI::App& app, ApiOptions& a) {
    auto* cmd = app.add_subcommand(
        "api",
        "Write the script API reference from the class registry itself: every module, class, "
        "constructor, method with its overloads, property and enumeration, in registration order");
    cmd->add_option("--markdown", a.markdown_dir, "Write the reference as Markdown files into DIR")
        ->option_text("DIR");
    cmd->add_option("--luals", a.luals_dir,
                    "Write annotation files for the Lua language server into DIR (editors then complete and "
                    "check calls)")
        ->option_text("DIR");
    return cmd;
}

}  // namespace

// Registering an option stores no user value yet: the locals below hold their defaults until
// line.Parse runs, so a check that reads them belongs after that call. Limits on a single value
// sit with the option as a check; rules between options come at the end.
ParsedCommandLine ParseCommandLine(int argc, char** argv) {
    cli::CommandLine line(
        "hollin",
        "hollin: the player of a Lua-scripted Hollin game, headless or in a window, the maker of "
        "new game projects, and the writer of the script API reference");
    CLI::App& app = line.app();
    line.AddVersionFlag();
    line.RequireCommand();

    PlayerOptions o;
    NewGameOptions n;
    // Kept as text until after parsing, because --editor may still replace it before it is
    // converted to the enumeration.
    std::string platform = "linux";
    bool editor = false;
    bool offline = false;
    std::vector<std::string> offline_at;
    auto* run =
        app.add_subcommand("run", "Boot the game from its first scene \"AppEnter\" and run the frame loop");
    run->footer(
        "The first scene shows for 1 s of game time before the game's Main() runs (frame 60 at --fps 0):\n"
        "give a run more frames than that. Standard output carries the scripts' print lines; standard\n"
        "error carries warnings and errors, once each, and with --log the engine's information lines,\n"
        "each with its frame number.");
    run->add_option("--frames", o.frames, "Stop after N frames")
        ->option_text("N")
        ->check(cli::WholeNumber(1, kMaxFrame));
    run->add_option("--seconds", o.seconds, "Stop after S seconds of game time")
        ->option_text("S")
        ->check(cli::Number(0.001, 1e9));
    run->add_option("--fps", o.fps,
                    "Target frame rate; 0 runs unthrottled with a fixed 1/60 s step, deterministic and fast")
        ->option_text("F")
        ->check(cli::Number(0, 10000))
        ->capture_default_str();
    // RunPlayer rounds this to whole milliseconds, so the lower limit of 0.001 s is the smallest
    // value that maps exactly to one: 0.001 * 1000 = 1.
    run->add_option("--io-wait", o.io_wait_seconds,
                    "Unthrottled (--fps 0), a frame does not start while a request sent earlier is in "
                    "flight; each request holds frames for at most this many wall-clock seconds, so a "
                    "dead server cannot freeze the game")
        ->option_text("S")
        ->check(cli::Number(0.001, 86400))
        ->capture_default_str();
    // The target stays empty unless the option is given, and RunPlayer then leaves the setting
    // alone. The help text takes its number from the setting itself, so the two cannot drift
    // apart.
    run->add_option("--update-stall", o.update_stall_seconds,
                    "A hot-update transfer that receives nothing for this many wall-clock seconds fails "
                    "and is retried 10 s of game time later (default " +
                        std::to_string(update::HotUpdateSettings::stall_seconds.Default()) + ")")
        ->option_text("S")
        ->check(cli::WholeNumber(1, 3600));
    run->add_option("--platform", platform, "Behave as this platform: android, ios, windows, editor or linux")
        ->capture_default_str();
    // The help can name just the machine's folder, since the game id depends on other options. An
    // empty value after parsing, whether omitted or given as "", is what makes the default apply
    // further down.
    run->add_option("--data-dir", o.data_dir,
                    "The writable data folder (default: " + MachineDataFolder() +
                        "/<game id>, the id hollin-pack wrote into the packaged resources or, with "
                        "--project, the project folder's name)");
    run->add_option("--streaming-assets", o.streaming_assets,
                    "The packaged resources folder (as written by hollin-pack); an \"AppEnter.scene\" in it "
                    "replaces the built-in first scene")
        ->check(CLI::ExistingDirectory);
    run->add_option("--project", o.project,
                    "With --editor: the project folder (the one hollin-pack packs) whose Hollin/Lua "
                    "scripts and templates run as loose files")
        ->check(CLI::ExistingDirectory);
    run->add_flag("--editor", editor, "Behave as the editor (same as --platform editor)");
    run->add_flag("--strict", o.strict,
                  "For test projects: the first script error that no caller receives (in Network.OnSocket, "
                  "a UI callback, a per-frame handler, a coroutine) ends the run with status 1. Without "
                  "it the error is printed with its traceback, the game goes on, and a run that had such "
                  "errors ends with 1 instead of 0, saying how many there were");
    run->add_flag("--log", o.log,
                  "Show the engine's information lines on standard error, each with its frame number "
                  "(boot switches them off otherwise)");
    run->add_option("--log-file", o.log_file,
                    "Keep the whole log in FILE: every level and the scripts' print lines, each with its "
                    "frame number, with or without --log (a CI run's artifact)")
        ->option_text("FILE");
    run->add_flag("--offline", offline, "The game sees the network as gone for the whole run");
    run->add_option("--offline-at", offline_at,
                    "The game sees the network as gone from frame FIRST to frame LAST (both included), then "
                    "back; without LAST to the end of the run (repeat for more)")
        ->option_text("FIRST[-LAST]");
    run->add_option("--watchdog", o.watchdog,
                    "For script tests: a frame whose script code runs longer than SECONDS of wall-clock "
                    "time (an endless loop) is stopped with the script's traceback and the run exits "
                    "non-zero. Watches script code only, not host code; LuaJIT's compiler is off while it "
                    "is on")
        ->option_text("SECONDS")
        ->check(cli::Number(0.001, 86400));
    // Read as a wide signed number and range-checked before it is narrowed to 32 bits, so -1 or
    // 4294967296 is refused instead of wrapping to another seed.
    std::optional<long long> seed;
    run->add_option("--seed", seed,
                    "Seed the random numbers scripts draw (Util.Random, VectorFunction.GetRandomVector2, the "
                    "tip a ShowTips picks) with N, 0 to 4294967295, so that a run can be repeated; without "
                    "it they are seeded from the system's entropy")
        ->option_text("N")
        ->check(cli::WholeNumber(0, static_cast<long long>(UINT32_MAX)));
    // The default has to be set before the option is registered, because capture_default_str
    // copies the current value into the help.
    std::string screen = "1280x720";
    run->add_option("--screen", screen, "The screen size WxH the UI is laid out and drawn at")
        ->option_text("WxH")
        ->capture_default_str();
    run->add_option("--snapshot", o.snapshot,
                    "Draw the UI into this PNG file at the end of the run (or of --snapshot-frame); with "
                    "--window, the picture the window showed")
        ->option_text("FILE.png");
    run->add_option("--snapshot-frame", o.snapshot_frame,
                    "With --snapshot: draw at the end of frame N instead")
        ->option_text("N")
        ->check(cli::WholeNumber(1, kMaxFrame));
    run->add_option("--snapshot-dir", o.snapshot_dir,
                    "The folder for the screenshots the game's scripts take by name "
                    "(Engine.ScreenCapture.CaptureScreenshot); without it they are refused. With --window "
                    "they are the pictures the window showed")
        ->option_text("DIR");
    // This check covers the file's existence. Its contents are read by RunPlayer, which refuses a
    // bad script with status 2 before the game boots.
    run->add_option("--input", o.input,
                    "Replay the input events of this JSON-lines file, each at the start of the frame it "
                    "names (a click is a \"down\" and an \"up\"; y counts from the bottom-left corner)")
        ->check(CLI::ExistingFile);
    run->add_option("--audio-out", o.audio_out,
                    "Mix what the audio sources played (8- and 16-bit PCM WAV clips) into this 16-bit stereo "
                    "WAV file at the end of the run: sample N is what sounded at game time N / rate")
        ->option_text("FILE.wav");
    run->add_option("--audio-rate", o.audio_rate,
                    "With --audio-out: the sample rate of the mix, 8000 to 192000 Hz")
        ->option_text("HZ")
        ->check(cli::WholeNumber(8000, 192000))
        ->capture_default_str();

    run->add_option("--font", o.fonts,
                    "Draw text with this font file (TrueType, OpenType or a collection's first face); repeat "
                    "for fallbacks, in order. Default: DejaVu Sans, then WenQuanYi Micro Hei for CJK, found "
                    "through fontconfig; characters none of them has come from the machine's other fonts")
        ->option_text("FILE")
        ->check(CLI::ExistingFile);

    run->add_flag("--window", o.window,
                  "Play in a window of --screen WxH (resizable; closing it quits) drawn on the GPU, with the "
                  "mouse, touch, keys and text input, and the sound played live; frames are paced by --fps "
                  "(not 0) or --vsync. Headless is the default");
    run->add_flag("--vsync", o.vsync, "With --window: pace frames by the display's vertical sync");
    run->add_option("--record", o.record,
                    "With --window: write the input the window received to this file in the --input format, "
                    "so the session replays headless");

    // Collected as plain text and parsed after the command line, so that a bad entry gets a
    // message quoting the argument and the expected form.
    std::vector<std::string> store_results;
    run->add_option("--store-result", store_results,
                    "Deliver a purchase result as the store side would, at the start of frame FRAME (repeat "
                    "for more; results of one frame arrive in the given order)")
        ->option_text("TEXT@FRAME");
    run->add_option("--low-memory-at", o.low_memory_frames,
                    "Raise the system's low-memory warning at the start of frame FRAME (repeat for more)")
        ->option_text("FRAME")
        ->check(cli::WholeNumber(1, kMaxFrame));
    std::string crash_test;
    run->add_option("--crash-test", crash_test, "Fail on purpose in a frame (tests of the crash reporter)")
        ->option_text("KIND@FRAME")
        ->group("");  // hidden: not a player feature
    // Port 0 is a real choice, so whether the debugger is wanted is told by the optional being
    // set, not by its value. The range also makes the later cast to a 16-bit port lossless.
    run->add_option("--debug-port", o.debug_port,
                    "Serve the script debugger (the Debug Adapter Protocol) on 127.0.0.1:PORT for an editor "
                    "to attach to; 0 picks a free port, printed on standard error. While a script is "
                    "stopped the game is held")
        ->option_text("PORT")
        ->check(cli::WholeNumber(0, 65535));
    run->add_flag("--debug-wait", o.debug_wait,
                  "With --debug-port: wait for the editor to attach (and send its breakpoints) before any "
                  "script runs");
    run->add_option("--profile", o.profile,
                    "Profile the scripts: FILE gets the script time by call stack as folded stacks "
                    "(microseconds; flame-graph input), FILE.frames.csv each frame's phases (scripts, UI "
                    "layout, drawing, I/O waits), FILE.summary.txt the summary printed at the end")
        ->option_text("FILE");

    AddNewCommand(app, n);
    ApiOptions a;
    CLI::App* api = AddApiCommand(app, a);

    // A status here means parsing has already settled the outcome, so no options are returned and
    // the status is passed on unchanged.
    if (const auto status = line.Parse(argc, argv))
        return {std::nullopt, std::nullopt, std::nullopt, *status};
    // A subcommand converts to true when it was given on the command line. With "new" and "api"
    // handled here, everything below deals with "run" and may use its options.
    if (*app.get_subcommand("new")) return {std::nullopt, n, std::nullopt, 0};
    if (*api) {
        // Neither folder is marked as required, since either one alone is enough; the rule that at
        // least one is needed has to be checked by hand.
        if (a.markdown_dir.empty() && a.luals_dir.empty())
            return {std::nullopt, std::nullopt, std::nullopt,
                    line.UsageError("give --markdown DIR, --luals DIR or both", api)};
        return {std::nullopt, std::nullopt, a, 0};
    }

    // Builds the result for a refused run: no option set, and the status that UsageError returns.
    // Each check returns at once, so one problem is reported at a time.
    auto usage_error = [&line, run](const std::string& what) {
        return ParsedCommandLine{std::nullopt, std::nullopt, std::nullopt, line.UsageError(what, run)};
    };
    // This tests that the option is present, so --debug-port 0 with --debug-wait is accepted.
    if (o.debug_wait && !o.debug_port) return usage_error("--debug-wait needs --debug-port PORT");
    if (seed) o.seed = static_cast<std::uint32_t>(*seed);
    // The flag overrides --platform: "--editor --platform ios" runs as the editor. It has to come
    // before ParsePlatform, which reads the text.
    if (editor) platform = "editor";
    if (!engine::Application::ParsePlatform(platform, o.platform))
        return usage_error("--platform: unknown platform '" + platform +
                           "' (use android, ios, windows, editor or linux)");
    // Judged by the resolved platform rather than the flag, so "--platform editor" allows a
    // project as well as --editor does.
    if (!o.project.empty() && o.platform != engine::RuntimePlatform::WindowsEditor)
        return usage_error("--project needs --editor: loose project files are an editor feature");
    // The default text goes through the same parser, so this call also sets the size when --screen
    // is absent.
    if (!ParseScreenSize(screen, o.screen_width, o.screen_height))
        return usage_error("--screen: '" + screen + "' is not WIDTHxHEIGHT with each side 1.." +
                           std::to_string(kMaxScreenSide) + " and at most " +
                           std::to_string(kMaxScreenPixels) + " pixels");
    if (o.snapshot_frame && o.snapshot.empty())
        return usage_error("--snapshot-frame needs --snapshot FILE.png");
    // Appending in command-line order keeps the promise that results of one frame arrive in the
    // order given.
    for (const std::string& argument : store_results) {
        auto result = platform::ParseStoreResult(argument);
        if (!result)
            return usage_error("--store-result: '" + argument + "' is not TEXT@FRAME with a frame from 1 up");
        o.store_results.push_back(std::move(*result));
    }
    // Frame 0 cannot be asked for with --offline-at, whose frames start at 1. This window covers
    // every frame, so further windows beside it change nothing.
    if (offline) o.offline.push_back({0, std::nullopt});  // from the boot on
    // The windows need no sorting or merging, because OfflineFeed tests each frame against all of
    // them.
    for (const std::string& argument : offline_at) {
        const auto window = ParseOfflineWindow(argument);
        if (!window)
            return usage_error(
                "--offline-at: '" + argument +
                "' is not FRAME or FIRST-LAST with frames from 1 up and LAST not before FIRST");
        o.offline.push_back(*window);
    }
    if (!crash_test.empty() && !ParseCrashTest(crash_test, o.crash_kind, o.crash_frame))
        return usage_error("--crash-test: '" + crash_test + "' is not KIND@FRAME with KIND one of " +
                           CrashTestKinds());
    // The rate has a default, so its value cannot show whether the user gave it; the option's
    // count can.
    if (run->count("--audio-rate") > 0 && o.audio_out.empty())
        return usage_error("--audio-rate needs --audio-out FILE.wav");
    // An explicit folder skips the search for a game id altogether, which is why the error below
    // suggests --data-dir as the way out. It runs after the --project check, so a project on the
    // wrong platform is reported first.
    if (o.data_dir.empty()) {
        try {
            o.data_dir = DefaultDataDir(o);
        } catch (const std::exception& e) {
            return usage_error(std::string("--streaming-assets: ") + e.what() + "; give --data-dir");
        }
    }
    // Zero selects the unthrottled mode and is not just a low rate, so the exact comparison is
    // intended: 0.5 is accepted with a window. --vsync does not lift the rule.
    if (o.window && o.fps == 0)
        return usage_error(
            "--fps 0 runs unthrottled with simulated time, which a window cannot show; give "
            "--fps N (with or without --vsync) with --window");
    // One check serves both options; when both are given without --window, the message names
    // --vsync.
    if (!o.window && (o.vsync || !o.record.empty()))
        return usage_error(std::string(o.vsync ? "--vsync" : "--record") + " needs --window");
    if (!o.record.empty() && !o.input.empty() && o.record == o.input)
        return usage_error("--record would overwrite the --input file it replays");
    // Reaching this point means the platform is resolved, the screen size is within its limits and
    // data_dir is not empty, which RunPlayer uses without checking again.
    return {o, std::nullopt, std::nullopt, 0};
}

}  // namespace hollin::app
