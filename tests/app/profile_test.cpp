// The profiler as a user runs it: `hollin run --profile FILE` on a game with one slow script function
// writes folded stacks, one line a frame, and a summary that puts that function first.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/player_project.h"

namespace hollin::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ProfileTest : public PlayerProjectTest {};

TEST_F(ProfileTest, ASlowScriptFunctionHeadsTheSummaryAndItsFrame) {
#if defined(__SANITIZE_THREAD__)
    // ThreadSanitizer holds asynchronous signals back until the thread calls into the C library, and
    // LuaJIT's sampling runs on a profiling timer's signal: the samples of a busy script land late.
    GTEST_SKIP() << "the player's samples are delayed under ThreadSanitizer";
#endif
    const fs::path profile = dir_ / "game.folded";
    const RunResult r = RunCopyOf(fs::path(HOLLIN_SOURCE_DIR) / "tests/app/projects/slow_script", 3000,
                                  "--profile " + profile.string());
    ASSERT_EQ(r.status, 0) << r.output;
    // The summary, printed and kept: the slow function first among the script functions, and the
    // slowest frame spent in it.
    const std::string summary = Read(fs::path(profile.string() + ".summary.txt"));
    EXPECT_THAT(r.output, HasSubstr(summary));
    const auto functions = summary.find("script functions by their own time");
    ASSERT_NE(functions, std::string::npos) << summary;
    const auto first = summary.find('\n', functions) + 1;
    EXPECT_THAT(summary.substr(first, summary.find('\n', first) - first),
                HasSubstr("Slow.Burn (Main.lua:10)"))
        << summary;
    const auto slowest = summary.find("slowest frames:\n");
    ASSERT_NE(slowest, std::string::npos);
    const std::string top_frame =
        summary.substr(slowest + 16, summary.find('\n', slowest + 16) - slowest - 16);
    EXPECT_THAT(top_frame, StartsWith("    frame "));
    EXPECT_THAT(top_frame, HasSubstr("scripts in Slow.Burn (Main.lua:10)")) << summary;
    // Folded stacks, outermost first, microseconds at the end.
    const std::string folded = Read(profile);
    EXPECT_THAT(folded, HasSubstr("function (Main.lua:25);Slow.Burn (Main.lua:10) "))
        << "called from the handler\n"
        << folded;
    std::istringstream lines(folded);
    for (std::string line; std::getline(lines, line);) {
        const auto space = line.rfind(' ');
        ASSERT_NE(space, std::string::npos) << line;
        EXPECT_GT(std::stoll(line.substr(space + 1)), 0) << line;
    }
    // One line a frame, with its phases; the slow frame's top function is the slow one.
    const std::string frames = Read(fs::path(profile.string() + ".frames.csv"));
    EXPECT_THAT(frames, StartsWith("frame,total_ms,scripts_ms,ui_layout_ms,drawing_ms,io_wait_ms,other_ms,"
                                   "top_function,top_function_ms\n"));
    EXPECT_THAT(frames, HasSubstr(",Slow.Burn (Main.lua:10),"));
}

}  // namespace
}  // namespace hollin::testing
