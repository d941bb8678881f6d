// The player as a user runs it: its exit statuses, its help, and a boot of the built-in first scene.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "support/run_command.h"

namespace {

namespace fs = std::filesystem;

using RunResult = hollin::testing::CommandResult;

RunResult Hollin(const std::string& args) {
    return hollin::testing::RunCommand(std::string(HOLLIN_BIN_DIR) + "/hollin " + args + " 2>&1");
}

class PlayerCliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("hollin-player-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(PlayerCliTest, UsageErrorsExitWithStatusTwo) {
    for (const char* args :
         {"", "run --bogus", "run --platform mars", "run --frames abc", "run --fps -1", "run --fps nan",
          "run --seconds nan", "run --seconds inf", "run --io-wait 0", "run --update-stall 0",
          "run --project /definitely/not/here --editor", "run --project .", "run --watchdog 0",
          "run --watchdog nan", "run --audio-rate 8000", "run --audio-out mix.wav --audio-rate 100",
          "run --seed -1", "run --seed 4294967296", "run --seed x", "run --debug-wait", "run --debug-port 70000",
          "run --debug-port -1", "api", "api --bogus"}) {
        const RunResult r = Hollin(args);
        EXPECT_EQ(r.status, 2) << args << "\n" << r.output;
        EXPECT_FALSE(r.output.empty()) << args << ": a usage error says what is wrong";
    }
}

TEST_F(PlayerCliTest, HelpExplainsEveryOption) {
    const RunResult r = Hollin("run --help");
    EXPECT_EQ(r.status, 0);
    for (const char* option : {"--frames", "--seconds", "--fps", "--io-wait", "--update-stall", "--platform",
                               "--data-dir", "--streaming-assets", "--log", "--editor", "--project",
                               "--watchdog", "--audio-out", "--audio-rate", "--seed", "--debug-port", "--debug-wait",
                               "--profile"})
        EXPECT_NE(r.output.find(option), std::string::npos) << option;
}

TEST_F(PlayerCliTest, WithoutPackagedResourcesTheBootFailsAndSaysWhy) {
    // The log is off: the reason must reach standard error all the same.
    const RunResult r = Hollin("run --fps 0 --frames 30 --data-dir " + (dir_ / "data").string());
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(
        r.output.find("hollin: cannot boot: the bundle manifest \"StreamingAssets\" could not be loaded"),
        std::string::npos)
        << r.output;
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
