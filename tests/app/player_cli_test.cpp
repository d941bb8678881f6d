// The player as a user runs it: its exit statuses, its help, and a boot of the built-in first scene.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "support/run_command.h"

namespace {

namespace fs = std::filesystem;

using RunResult = hollin::testing::CommandResult;

// Starts the built player through a shell and judges it by exit status and printed text. The
// helper folds standard error into the captured output, so a test finds a message whichever stream
// carried it. Arguments reach the shell as written, which lets a test use quotes and command
// substitution. The fixture supplies an emptied folder for the games, scenes and data a command
// reads or writes. Refused arguments are expected to give status 2, and a request that fails while
// being carried out gives 1.
RunResult Hollin(const std::string& args) {
    return hollin::testing::RunCommand(std::string(HOLLIN_BIN_DIR) + "/hollin " + args + " 2>&1");
}

class PlayerCliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders. Tests within one process share the name, so the folder is emptied before each
        // of them.
        dir_ = fs::temp_directory_path() / ("hollin-player-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(PlayerCliTest, UsageErrorsExitWithStatusTwo) {
    // Number parsers in the manner of strtod accept nan and inf, so those spellings need a refusal
    // of their own. The seed 4294967296 is 2 to the power 32, one more than an unsigned 32-bit
    // value can hold.
    for (const char* args : {"",
                             "run --bogus",
                             "run --platform mars",
                             "run --frames abc",
                             "run --fps -1",
                             "run --fps nan",
                             "run --seconds nan",
                             "run --seconds inf",
                             "run --io-wait 0",
                             "run --update-stall 0",
                             "run --project /definitely/not/here --editor",
                             "run --project .",
                             "run --watchdog 0",
                             "run --watchdog nan",
                             "run --audio-rate 8000",
                             "run --audio-out mix.wav --audio-rate 100",
                             "run --seed -1",
                             "run --seed 4294967296",
                             "run --seed x",
                             "run --debug-wait",
                             "run --debug-port 70000",
                             "run --debug-port -1",
                             "api",
                             "api --bogus"}) {
        const RunResult r = Hollin(args);
        EXPECT_EQ(r.status, 2) << args << "\n" << r.output;
        EXPECT_FALSE(r.output.empty()) << args << ": a usage error says what is wrong";
    }
}

TEST_F(PlayerCliTest, HelpExplainsEveryOption) {
    const RunResult r = Hollin("run --help");
    EXPECT_EQ(r.status, 0);
    // The list is kept by hand: a new option is covered here once its name is added.
    for (const char* option :
         {"--frames", "--seconds", "--fps", "--io-wait", "--update-stall", "--platform", "--data-dir",
          "--streaming-assets", "--log", "--editor", "--project", "--watchdog", "--audio-out", "--audio-rate",
          "--seed", "--debug-port", "--debug-wait", "--profile"})
        EXPECT_NE(r.output.find(option), std::string::npos) << option;
}

TEST_F(PlayerCliTest, NewMakesAGameOnlyWhereNothingIsLost) {
    fs::create_directories(dir_ / "used");
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the player starts.
    std::ofstream(dir_ / "used" / "notes.txt") << "mine";
    const RunResult used = Hollin("new " + (dir_ / "used").string());
    EXPECT_EQ(used.status, 1) << used.output;
    EXPECT_NE(used.output.find("already exists and is not an empty folder; nothing was written"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(dir_ / "used" / "Hollin"));

    // The shell runs printf and puts a real tab character into the name. The refusal must come
    // before any writing, hence the check that the target folder was not created.
    const RunResult bad_name = Hollin("new " + (dir_ / "fresh").string() + " --name \"$(printf 'a\\tb')\"");
    EXPECT_EQ(bad_name.status, 2) << bad_name.output;
    EXPECT_FALSE(fs::exists(dir_ / "fresh"));

    // A name that JSON must escape lands in the panel's title intact.
    fs::create_directories(dir_ / "empty");
    const RunResult made = Hollin("new " + (dir_ / "empty").string() + " --name 'Say \"hi\" \\ 你好'");
    EXPECT_EQ(made.status, 0) << made.output;
    std::ifstream panel(dir_ / "empty/Prefabs/ui/HelloPanel.prefab");
    const std::string json((std::istreambuf_iterator<char>(panel)), std::istreambuf_iterator<char>());
    EXPECT_NE(json.find(R"("text": "Say \"hi\" \\ 你好")"), std::string::npos) << json;
}

TEST_F(PlayerCliTest, WithoutPackagedResourcesTheBootFailsAndSaysWhy) {
    // The log is off: the reason must reach standard error all the same.
    const RunResult r = Hollin("run --fps 0 --frames 30 --data-dir " + (dir_ / "data").string());
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(
        r.output.find("error: cannot boot: the bundle manifest \"StreamingAssets\" could not be loaded"),
        std::string::npos)
        << r.output;
    // The data folder was never made by the test, so the player creates it even when the boot then
    // fails.
    EXPECT_TRUE(fs::is_directory(dir_ / "data"));
}

TEST_F(PlayerCliTest, AStreamingAssetsFirstSceneThatIsNotJsonIsRefusedByName) {
    fs::create_directories(dir_ / "sa");
    std::ofstream(dir_ / "sa" / "AppEnter.scene") << "{ not json";
    const RunResult r = Hollin("run --fps 0 --frames 3 --streaming-assets " + (dir_ / "sa").string() +
                               " --data-dir " + (dir_ / "data").string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("AppEnter.scene"), std::string::npos) << r.output;
}

}  // namespace
