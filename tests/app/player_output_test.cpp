// Where a run's output goes: the scripts' print lines to standard output always; warnings and errors to
// standard error once each, with their frame; the engine's information lines only with --log; and
// everything in the --log-file, whatever --log says.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/run_command.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// Each test writes a Main.lua, runs the player on it and reads back two files, one for each output
// stream. A run replaces the script and both files, so Out and Err describe the latest run and
// must be read before the next one. Counting occurrences, rather than looking for one, is what
// proves that a line was printed once and not twice.
std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    // The search resumes one character after the last hit, so overlapping hits count too: "aa" is
    // found twice in "aaa".
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string Slurp(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class PlayerOutputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("hollin-output-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        // The script's folder must exist before Run, because opening an output stream does not
        // create folders.
        fs::create_directories(dir_ / "game/Hollin/Lua");
    }
    void TearDown() override { fs::remove_all(dir_); }

    /// Runs the project with `main` as its Main.lua; standard output and error kept apart.
    int Run(const std::string& main, const std::string& options) {
        std::ofstream(dir_ / "game/Hollin/Lua/Main.lua") << main;
        // The frame limit ends a run whose script never calls Quit. The streams go to separate
        // files through the shell, so a line on the wrong one shows up.
        return hollin::testing::RunCommand(
                   std::string(HOLLIN_BIN_DIR) + "/hollin run --editor --fps 0 --frames 300 --project " +
                   (dir_ / "game").string() + " --data-dir " + (dir_ / "data").string() + " " + options +
                   " >" + (dir_ / "out").string() + " 2>" + (dir_ / "err").string())
            .status;
    }
    std::string Out() { return Slurp(dir_ / "out"); }
    std::string Err() { return Slurp(dir_ / "err"); }

    fs::path dir_;
};

// Lua's print joins its arguments with a tab, which is why the tests expect one before 42. Quit(0)
// supplies the run's exit status.
constexpr const char* kTalkingGame = R"(
function Main()
  print("hello from print", 42)
  Engine.Log.Info("an information line")
  Engine.Log.Warning("careful")
  Engine.Application.Quit(0)
end
)";

TEST_F(PlayerOutputTest, PrintGoesToStandardOutputAndLogLinesToStandardErrorWithTheirFrame) {
    EXPECT_EQ(Run(kTalkingGame, ""), 0) << Err();
    EXPECT_EQ(Out(), "hello from print\t42\n") << "standard output carries the print lines only";
    // Matching from the bracket that closes the frame prefix to the newline pins the whole
    // message, level included.
    EXPECT_EQ(Count(Err(), "] warning: careful\n"), 1u) << Err();
    // The open prefix accepts any frame from 60 to 69, so the exact start frame is not fixed.
    EXPECT_THAT(Err(), HasSubstr("[frame 6"));  // Main runs once the first scene's second is over
    EXPECT_THAT(Err(), Not(HasSubstr("an information line"))) << "information needs --log";

    EXPECT_EQ(Run(kTalkingGame, "--log"), 0) << Err();
    EXPECT_EQ(Out(), "hello from print\t42\n");
    EXPECT_EQ(Count(Err(), "] an information line\n"), 1u) << Err();
    // The bare word is counted here, so a second copy of the warning in another format would fail
    // the test as well.
    EXPECT_EQ(Count(Err(), "careful"), 1u) << Err();
}

TEST_F(PlayerOutputTest, TheLogFileKeepsEverythingWithFrameNumbers) {
    EXPECT_EQ(Run(kTalkingGame, "--log-file " + (dir_ / "run.log").string()), 0) << Err();
    const std::string log = Slurp(dir_ / "run.log");
    // The file gives print and information lines a level tag, which the --log lines on standard
    // error lack for information. The frame 0 entry shows that lines from before Main runs are
    // kept.
    for (const char* line : {"] print: hello from print\t42\n", "] info: an information line\n",
                             "] warning: careful\n", "[frame 0] info: "})
        EXPECT_THAT(log, HasSubstr(line));
    EXPECT_THAT(Err(), Not(HasSubstr("an information line"))) << "standard error stays as without the file";

    // A log file that cannot be opened is refused with the status of a usage error.
    EXPECT_EQ(Run(kTalkingGame, "--log-file /no/such/folder/run.log"), 2);
    EXPECT_THAT(Err(), HasSubstr("hollin: --log-file /no/such/folder/run.log: No such file or directory"));
}

TEST_F(PlayerOutputTest, AScriptErrorIsPrintedOnceWithItsTraceback) {
    EXPECT_EQ(Run("function Main() local t = nil; print(t.field) end\n", ""), 1);
    // The closing report repeats the same message, but without the "] error: " in front, so it
    // does not add to this count.
    EXPECT_EQ(Count(Err(), "] error: Main.lua:1: attempt to index"), 1u) << Err();
    EXPECT_THAT(Err(), HasSubstr("stack traceback:"));
    EXPECT_THAT(Err(),
                HasSubstr("hollin: 1 script error during the run; the first: Main.lua:1: attempt to index"));
}

}  // namespace
