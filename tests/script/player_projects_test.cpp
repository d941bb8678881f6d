// Script projects run as loose files by the player in the editor: what scripts see of the host, the exit
// status that Quit gives, script errors with their tracebacks, and a reboot asked for by a script.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/player_project.h"
#include "support/run_command.h"
#include "support/wav_files.h"

namespace hollin::script::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// Shadows the class of the same name in hollin::testing, which is why the base is written with its
// full name. dir_ and strict_ come from that base.
class PlayerProjectTest : public hollin::testing::PlayerProjectTest {
  protected:
    /// Runs a copy of a project of tests/script/projects.
    RunResult Run(const std::string& project, int frames = 3000, std::string options = "") {
        const fs::path copy = ProjectCopy(project);
        // The options come by value, so the placeholder can be filled in here, once the path of
        // the copy is known. The 9 is the length of "{project}": with the copy at /tmp/x, "--input
        // {project}/input.jsonl" becomes "--input /tmp/x/input.jsonl".
        for (std::size_t at; (at = options.find("{project}")) != std::string::npos;)
            options.replace(at, 9, copy.string());
        return RunAt(copy, frames, options);
    }
    // Kept apart from Run for the tests that add files to the copy before RunAt, such as the
    // plugins and the sound files below, or that run one copy several times.
    fs::path ProjectCopy(const std::string& project) {
        return CopyOf(fs::path(HOLLIN_SOURCE_DIR) / "tests/script/projects" / project);
    }
};

TEST_F(PlayerProjectTest, ScriptsSeeTheHostAsDocumented) {
    // The checks are made by the project's scripts. The marker line is asked for besides status 0,
    // since the status alone would not show that the checks were reached.
    const RunResult r = Run("basics");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("ALL CHECKS PASSED"));
}

TEST_F(PlayerProjectTest, TheRegistryHoldsEveryModuleAndClassInItsOrder) {
    const RunResult r = Run("registry");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("ALL CHECKS PASSED"));
}

TEST_F(PlayerProjectTest, NativeModulesComeFromThePluginsFolderAndAMissingOneSaysWhereItWasLookedFor) {
    const fs::path project = ProjectCopy("native_modules");
    fs::copy(HOLLIN_TEST_PLUGINS_DIR, project / "plugins", fs::copy_options::recursive);
    const RunResult r = RunAt(project, 3000);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("ALL CHECKS PASSED"));
    // One line at boot for the modules found nowhere, naming the folders (the run has --log).
    EXPECT_THAT(r.output, HasSubstr("native modules not supplied: fix_vec2, fix_vec3, fix_rot2, fix_rot4, "
                                    "collision2d, navmesh2d; require of one fails"));
    EXPECT_THAT(r.output, HasSubstr((project / "plugins").string()));

    // A library that is there but is not one: the boot says why, and so does its require.
    std::ofstream(project / "plugins" / "navmesh2d.so") << "not a shared library";
    const RunResult broken = RunAt(project, 3000);
    EXPECT_NE(broken.status, 0) << broken.output;
    EXPECT_THAT(broken.output, HasSubstr("error: native module 'navmesh2d': cannot load "));
}

TEST_F(PlayerProjectTest, OfflineWindowsMakeTheGameSeeTheNetworkGoneAndComeBack) {
    const RunResult r = Run("offline", 3000, "--offline-at 70-80");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("ALL CHECKS PASSED"));
    // Both ends of the window 70-80 count as offline: the loss is printed at frame 70 and the
    // return at 81, the first frame after it.
    EXPECT_THAT(r.output, HasSubstr("[frame 70] the network is gone (--offline)"));
    EXPECT_THAT(r.output, HasSubstr("[frame 81] the network is back (--offline)"));
}

TEST_F(PlayerProjectTest, ScriptsUseTheSystemCollectionsDelegatesAndDates) {
    const RunResult r = Run("system");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("ALL CHECKS PASSED"));
}

TEST_F(PlayerProjectTest, StoreResultsWaitForACallbackAndArriveInOrder) {
    // The id sec@nd holds an @ of its own and the output names it whole, so the option has to be
    // split at its last @: id sec@nd, number 2.
    const RunResult r = Run("store", 3000,
                            "--platform android --store-result first@2 --store-result sec@nd@2 "
                            "--store-result late@1000");
    EXPECT_EQ(r.status, 0) << r.output;
    const auto first = r.output.find("replayed first\n");
    const auto second = r.output.find("replayed sec@nd\n");
    const auto late = r.output.find("replayed again late\n");
    // Each position is checked before the comparisons because npos is the largest size_t: with the
    // line for late missing, second < late would still hold.
    ASSERT_NE(first, std::string::npos) << r.output;
    ASSERT_NE(second, std::string::npos) << r.output;
    ASSERT_NE(late, std::string::npos) << "a later result goes to the callback registered last\n" << r.output;
    EXPECT_LT(first, second);
    EXPECT_LT(second, late);
    EXPECT_THAT(r.output, Not(HasSubstr("replayed again first"))) << "a second check replays nothing";
}

TEST_F(PlayerProjectTest, ScriptsHearTheLogLowMemoryAndTheAdvertisingIdentifier) {
    const RunResult r = Run("app_events", 3000, "--low-memory-at 300 --low-memory-at 302");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("ALL CHECKS PASSED"));
}

// A host error reaches the crash reporter with what finds its cause, and the run fails: an exception out of a
// frame, and fatal signals raised in the player (a child process of the test).
TEST_F(PlayerProjectTest, HostErrorsReachTheCrashReporter) {
    struct Case {
        const char* kind;
        const char* message;  // a part of the recorded message
        const char* signal;   // the recorded signal's name, or "" for an exception
    };
    // For terminate the message names the exception while the signal is SIGABRT, because
    // std::terminate ends in abort by default. A plain abort has no exception to name, so its
    // message gives the signal.
    const Case cases[] = {
        {"throw", "crash test: an exception out of frame 4", ""},
        {"segv", "fatal signal SIGSEGV", "SIGSEGV"},
        {"abort", "fatal signal SIGABRT", "SIGABRT"},
        {"fpe", "fatal signal SIGFPE", "SIGFPE"},
        {"terminate", "uncaught exception: std::runtime_error", "SIGABRT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The fixture is set up once for all the cases, so the loop has to clear up between them.
        // Otherwise the report of one case could be counted with that of the next, and the size
        // check below expects exactly one.
        fs::remove_all(dir_ / "data");
        fs::remove_all(dir_ / "work");
        const RunResult r = Run("idle", 50, std::string("--crash-test ") + c.kind + "@4");
        EXPECT_NE(r.status, 0) << r.output;

        // The file holds one JSON object per line. If it was not written, the stream fails to
        // open, the loop reads nothing, and the ASSERT on the size stops the test before
        // reports[0] is touched.
        std::ifstream in(dir_ / "data" / "crash_reports.jsonl");
        std::vector<nlohmann::json> reports;
        for (std::string line; std::getline(in, line);) reports.push_back(nlohmann::json::parse(line));
        ASSERT_EQ(reports.size(), 1u) << r.output;
        const nlohmann::json& report = reports[0];
        EXPECT_EQ(report["kind"], "host");
        EXPECT_EQ(report["frame"], 4);
        EXPECT_THAT(report["message"].get<std::string>(), HasSubstr(c.message));
        EXPECT_FALSE(report["app_id"].get<std::string>().empty());
        // An empty signal name marks the exception case. Its status is expected to be exactly 70;
        // for the signals the test asks only for the nonzero status checked above.
        if (*c.signal == 0) {
            EXPECT_EQ(report["exception"], "std::logic_error");
            EXPECT_EQ(report["scene"], "AppEnter");
            EXPECT_EQ(r.status, 70);
            EXPECT_THAT(r.output, HasSubstr("hollin: host error: crash test"));
        } else {
            EXPECT_EQ(report["signal"], c.signal);
            EXPECT_THAT(report["traceback"].get<std::string>(), HasSubstr("hollin"))
                << "the stack names the program's frames";
        }
    }
}

TEST_F(PlayerProjectTest, ScriptsBuildMessagesAndRunTheHandshakeCrypto) {
    const RunResult r = RunCopyOf(fs::path(HOLLIN_SOURCE_DIR) / "tests/net/lua");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("ALL CHECKS PASSED"));
}

TEST_F(PlayerProjectTest, ScriptsDriveTweensSkeletonsAndSoundAndTheMixHoldsWhatSoundedWhen) {
    const fs::path project = ProjectCopy("motion");
    using hollin::testing::Constant;
    using hollin::testing::WavBytes;
    // One channel, 8000 samples a second, 16 bits, then the number of samples and their value.
    // 4000 samples last 4000 / 8000 = 0.5 s; the click's 2000 last 0.25 s. Constant values make
    // the mix readable at any moment: 8192 is the music alone and 8192 + 16384 = 24576 is both,
    // still below the 16-bit limit of 32767.
    hollin::testing::WriteFile(project / "Resources/sound/bgm.wav",
                               WavBytes(1, 8000, 16, Constant(4000, 8192)));
    hollin::testing::WriteFile(project / "Resources/sound/click.wav",
                               WavBytes(1, 8000, 16, Constant(2000, 16384)));
    const fs::path mix_file = dir_ / "run.wav";
    const RunResult r = RunAt(project, 3000, "--audio-out " + mix_file.string() + " --audio-rate 8000");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("ALL CHECKS PASSED"));
    // Finds the time printed after the given words, as in "music from 1.5". The first match
    // counts: "click at" also occurs inside "silent click at", so the audible click has to be
    // printed before the silent one. "music" cannot match the line of "music off", since "from" or
    // "at" must follow directly.
    const auto time_of = [&](const std::string& what) {
        std::smatch m;
        if (!std::regex_search(r.output, m, std::regex(what + " (?:from|at) ([0-9.]+)"))) {
            // ASSERT macros return without a value, which a lambda returning double does not
            // allow, so the failure is added by hand and 0 is returned.
            ADD_FAILURE() << "no time for " << what << " in\n" << r.output;
            return 0.0;
        }
        return std::stod(m[1].str());
    };
    const double music = time_of("music"), click = time_of("click"), silent = time_of("silent click"),
                 off = time_of("music off");
    const auto mix = hollin::testing::ReadStereoMix(mix_file);
    // Guards the samples read below, the last of them at off + 0.1. With the music off at 3 s, the
    // left side needs more than 3.2 * 8000 = 25600 samples.
    ASSERT_GT(mix.left.size(), static_cast<size_t>((off + 0.2) * 8000)) << "the mix lasts the whole run";
    // The reads lie at least 0.05 s away from the edges of the sounds, so a start or stop that is
    // slightly late does not change the result.
    EXPECT_EQ(mix.LeftAt(music - 0.1), 0) << "silence before the music";
    EXPECT_EQ(mix.LeftAt(music + 0.1), 8192) << "the music alone";
    EXPECT_EQ(mix.RightAt(music + 0.9), 8192) << "looping past its half second, on both sides";
    EXPECT_EQ(mix.LeftAt(click + 0.1), 8192 + 16384) << "the click over the music";
    EXPECT_EQ(mix.LeftAt(click + 0.3), 8192) << "the click is a quarter second long";
    EXPECT_EQ(mix.LeftAt(silent + 0.1), 8192) << "no click while sound effects are stored off";
    EXPECT_EQ(mix.LeftAt(off + 0.1), 0) << "the music stopped";
}

TEST_F(PlayerProjectTest, AMixThatCannotBeWrittenFailsTheRun) {
    const fs::path project = dir_ / "quits";
    fs::create_directories(project / "Hollin/Lua");
    // The script quits with 0, so the status 1 expected below has to come from the mix that cannot
    // be written.
    std::ofstream(project / "Hollin/Lua/Main.lua") << "function Main() Engine.Application.Quit(0) end";
    const RunResult r = RunAt(project, 3000, "--audio-out " + (dir_ / "no/such/folder/mix.wav").string());
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_THAT(r.output, HasSubstr("hollin: --audio-out"));
    EXPECT_THAT(r.output, HasSubstr("cannot write the audio mix"));
}

TEST_F(PlayerProjectTest, TheCodeGivenToQuitIsTheExitStatus) {
    const RunResult r = Run("quit_code");
    EXPECT_EQ(r.status, 7) << r.output;
    EXPECT_THAT(r.output, HasSubstr("ticks 3 late 2"));
}

/// The lines a run of the "random" project printed its draws on, in order.
std::vector<std::string> DrawLines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        for (const char* start : {"shared at boot: ", "shared later: ", "math.random: "})
            if (line.rfind(start, 0) == 0) lines.push_back(line);
    return lines;
}

TEST_F(PlayerProjectTest, ASeedRepeatsTheRandomNumbersScriptsDraw) {
    const fs::path project = ProjectCopy("random");
    const auto draws = [&](const std::string& options) {
        const RunResult r = RunAt(project, 100, options);
        EXPECT_EQ(r.status, 0) << r.output;
        std::vector<std::string> lines = DrawLines(r.output);
        EXPECT_EQ(lines.size(), 3u) << r.output;
        // A wrong count is reported but does not stop the test, so the list is brought to three
        // entries: the comparisons below index it with [0] and [1].
        lines.resize(3);
        return lines;
    };
    const std::vector<std::string> seeded = draws("--seed 42");
    EXPECT_EQ(draws("--seed 42"), seeded) << "the same seed gives the same draws, at boot and later";
    const std::vector<std::string> other = draws("--seed 4294967295");
    EXPECT_NE(other[0], seeded[0]) << "another seed gives other draws";
    EXPECT_NE(other[1], seeded[1]) << "another seed gives other draws";
    EXPECT_NE(draws("")[0], draws("")[0]) << "without a seed each run draws afresh";
}

TEST_F(PlayerProjectTest, QuitRefusesCodesThatAnExitStatusCannotHold) {
    const RunResult r = Run("quit_range");
    // On POSIX systems only the low eight bits of an exit code reach the parent: 256 would arrive
    // as 0, a success, and -1 as 255. The run itself ends with 255, the largest code in the range,
    // after refusals that left it running.
    EXPECT_EQ(r.status, 255) << r.output;
    for (const char* code : {"256", "-1", "1.5"})
        EXPECT_THAT(r.output,
                    HasSubstr(std::string("Quit(") + code +
                              ") refused: true: Main.lua:4: Application.Quit: the exit code must be a "
                              "whole number from 0 to 255, not " +
                              code))
            << code;
}

TEST_F(PlayerProjectTest, TheWatchdogStopsAnEndlessLoopWithItsTraceback) {
    // Without the watchdog this run would never end: the looping frame never returns.
    const RunResult r = Run("watchdog", 3000, "--watchdog 1");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_THAT(r.output, HasSubstr("entering the loop"));
    EXPECT_THAT(r.output, HasSubstr("Main.lua:5: watchdog: the frame has run for longer than 1 s"));
    EXPECT_THAT(r.output, HasSubstr("stack traceback"));
    EXPECT_THAT(r.output, HasSubstr("spin_forever")) << "the traceback names the looping function";
}

TEST_F(PlayerProjectTest, TheWatchdogEndsAScriptThatSwallowsItsStop) {
    const RunResult r = Run("watchdog_ignored", 3000, "--watchdog 1");
    EXPECT_EQ(r.status, 1) << r.output;
    // The watchdog's stop can be caught by the script like another Lua error, and this project
    // does so and runs on. The run therefore ends on a second limit, again 1 s long.
    EXPECT_THAT(r.output, HasSubstr("caught: Main.lua:4: watchdog:"));
    EXPECT_THAT(r.output, HasSubstr("the stopped code went on running for another 1 s"));
    EXPECT_THAT(r.output, HasSubstr("stack traceback:\n\tMain.lua:4: in function <Main.lua:2>"))
        << "the traceback of where the script was first stopped";
}

TEST_F(PlayerProjectTest, AnErrorInMainPrintsItsTracebackAndFailsTheRun) {
    const RunResult r = Run("main_error");
    EXPECT_NE(r.status, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("the config table is missing"));
    EXPECT_THAT(r.output, HasSubstr("stack traceback"));
    EXPECT_THAT(r.output, HasSubstr("load_config")) << "the traceback names the failing function";
}

TEST_F(PlayerProjectTest, WithStrictAnErrorInAPerFrameHandlerEndsTheRun) {
    // strict_ is left as the fixture sets it. The 100000 frames are a limit the run should not
    // reach, because the error is to end it first.
    const RunResult r = Run("update_error", 100000);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_THAT(r.output, HasSubstr("attempt to index"));
    EXPECT_THAT(r.output, HasSubstr("Main.lua:6"));
}

std::size_t Occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    // The search goes on one character after each match, so overlapping matches count: "aa" is
    // found twice in "aaa".
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// One failing handler of each kind nobody can receive the error of: each is printed once with its
// traceback and recorded by the crash reporter, and the game goes on (the events behind the failing
// one on the next frame, the other coroutine, later frames, the next click); the run that had them ends
// with 1 and says how many. With --strict the first one ends the run.
TEST_F(PlayerProjectTest, AFailingHandlerDoesNotEndTheGameButTheRunSaysItFailed) {
    strict_ = false;
    RunResult r = Run("keeps_going", 3000, "--input {project}/input.jsonl");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_THAT(r.output, HasSubstr("KEPT GOING"));
    EXPECT_THAT(
        r.output,
        HasSubstr("seen: failing on bad@6, socket behind 1@7, socket behind 2@7, the other coroutine@"))
        << "the events behind the failing one come on the next frame, in order";
    EXPECT_THAT(r.output, HasSubstr("clicked: click 1@151, click 2@181"));
    // The pattern needs two digits, so at least 10 frames must have followed the failing one.
    EXPECT_THAT(r.output, ::testing::ContainsRegex("frames after the failing one: [1-9][0-9]+"));
    // The order matters: further down errors[i] is compared with the i-th crash report, and the
    // reports are expected in the order in which the handlers fail.
    const char* errors[] = {"the socket handler fails on bad", "the coroutine fails after its wait",
                            "the frame handler fails at frame 60", "the click handler fails"};
    // The traceback header is part of the text searched for, so the summary of the run, which
    // quotes the first error without a traceback, is not counted as a second printing.
    for (const char* e : errors)
        EXPECT_EQ(Occurrences(r.output, std::string(e) + "\nstack traceback"), 1u) << e;
    EXPECT_THAT(
        r.output,
        HasSubstr("hollin: 4 script errors during the run; the first: Main.lua:18: the socket handler "
                  "fails on bad\n"));
    std::ifstream in(dir_ / "data" / "crash_reports.jsonl");
    std::vector<std::string> reported;
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json report = nlohmann::json::parse(line);
        EXPECT_EQ(report["kind"], "script");
        reported.push_back(report["message"].get<std::string>());
    }
    ASSERT_EQ(reported.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_THAT(reported[i], HasSubstr(errors[i]));

    // What the first run left is removed, so that the second starts afresh and differs from it
    // only in strict_.
    fs::remove_all(dir_ / "data");
    fs::remove_all(dir_ / "work");
    strict_ = true;
    r = Run("keeps_going", 3000, "--input {project}/input.jsonl");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_THAT(r.output, HasSubstr("the socket handler fails on bad"));
    EXPECT_THAT(r.output, Not(HasSubstr("the coroutine fails"))) << "the first error ended the run";
    EXPECT_THAT(r.output, Not(HasSubstr("KEPT GOING")));
    EXPECT_THAT(r.output, HasSubstr("hollin: 1 script error during the run; the first: "));
}

TEST_F(PlayerProjectTest, AScriptQuittingWithACodeOfItsOwnKeepsItAfterScriptErrors) {
    strict_ = false;
    const fs::path project = dir_ / "quits";
    fs::create_directories(project / "Hollin/Lua");
    // Frame 2 raises the error, the handler stays registered and goes on counting, and frame 5
    // quits with 3. With strict_ on, the run would end at frame 2 and Quit would not be reached.
    std::ofstream(project / "Hollin/Lua/Main.lua") << R"(
local frames = 0
UpdateBeat:Add(function()
  frames = frames + 1
  if frames == 2 then error("once") end
  if frames == 5 then Engine.Application.Quit(3) end
end)
function Main() end
)";
    const RunResult r = RunAt(project, 3000);
    EXPECT_EQ(r.status, 3) << "the script's own status stands\n" << r.output;
    EXPECT_THAT(r.output, HasSubstr("hollin: 1 script error during the run; the first: "));
}

TEST_F(PlayerProjectTest, ARebootFromAHandlerStartsTheScriptsAgainInANewState) {
    const RunResult r = Run("reboot");
    EXPECT_EQ(r.status, 0) << r.output;
    // The request does not cut the handler short: the code behind it still runs.
    EXPECT_THAT(r.output, HasSubstr("the handler finishes after the reboot request"));
    EXPECT_THAT(r.output, HasSubstr("second boot after first boot"));
    EXPECT_THAT(r.output, Not(HasSubstr("script error")));
}

TEST_F(PlayerProjectTest, AProjectWithoutMainFailsWithAClearError) {
    fs::create_directories(dir_ / "empty" / "Hollin" / "Lua");
    const RunResult r = RunAt(dir_ / "empty", 300);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_THAT(r.output, HasSubstr("cannot open Main.lua")) << "the missing entry script is named";
}

}  // namespace
}  // namespace hollin::script::testing
