// The player in a window on a (virtual) display: real clicks reach the game, the window's picture is
// the headless snapshot of the same frame within the GPU path's tolerance, and the recorded session
// replays headless to the same picture. Skips with one line where no display server can be started.

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/ui/png_codec.h"
#include "support/picture_compare.h"
#include "support/run_command.h"
#include "support/virtual_display.h"

namespace {

namespace fs = std::filesystem;
using hollin::engine::ui::RgbaImage;

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string why = hollin::testing::VirtualDisplay::Ensure();
        if (!why.empty()) GTEST_SKIP() << why;
        dir_ = fs::temp_directory_path() / ("hollin-window-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "sa");
        // A script-free first scene with a toggle in the middle of the screen: a white box whose green
        // check mark shows while the toggle is on (it starts off).
        fs::copy_file(fs::path(HOLLIN_SOURCE_DIR) / "tests/support/toggle/AppEnter.scene",
                      dir_ / "sa" / "AppEnter.scene");
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    std::string Player(const std::string& extra) const {
        // The dummy sound driver plays in real time without a sound card.
        return "SDL_AUDIODRIVER=dummy " + std::string(HOLLIN_BIN_DIR) + "/hollin run --streaming-assets " +
               (dir_ / "sa").string() + " --data-dir " + (dir_ / "data").string() + " --screen 400x300 " +
               extra;
    }
    fs::path dir_;
};

TEST_F(WindowTest, ARealClickReachesTheGameAndTheRecordedSessionReplaysHeadlessToTheSamePicture) {
    // The window stays open long enough for the click however slowly a loaded machine starts the
    // player and xdotool (8 s); the picture is taken at the end of the run.
    // No leak check for the windowed run: the leak checker stops every thread to scan memory, and the
    // software GL driver's threads crash its stopper now and then; the headless replay below keeps it.
    const std::string run =
        "ASAN_OPTIONS=detect_leaks=0 " +
        Player("--window --fps 30 --frames 240 --snapshot " + (dir_ / "window.png").string() + " --record " +
               (dir_ / "session.jsonl").string());
    std::thread clicker([] {
        const auto found =
            hollin::testing::RunCommand("xdotool search --sync --onlyvisible --name '^Hollin$' 2>&1");
        std::istringstream ids(found.output);
        std::string id;
        ids >> id;
        // A moment for the new window to settle, then a press and a release of their own, so that
        // neither arrives before the window takes pointer events nor both inside one frame.
        if (!id.empty())
            hollin::testing::RunCommand("xdotool sleep 1 mousemove --window " + id +
                                        " 200 150 sleep 0.3 mousedown 1 sleep 0.3 mouseup 1 2>&1");
    });
    const auto window = hollin::testing::RunCommand(run + " 2>&1");
    clicker.join();
    ASSERT_EQ(window.status, 0) << window.output;

    const RgbaImage shown = hollin::testing::ReadPngFile(dir_ / "window.png");
    ASSERT_EQ(shown.width, 400);
    const std::uint8_t* centre = shown.At(200, 150);
    EXPECT_EQ((std::array<int, 3>{centre[0], centre[1], centre[2]}), (std::array<int, 3>{0, 255, 0}))
        << "the click turned the toggle on";

    std::ifstream session(dir_ / "session.jsonl");
    std::stringstream recorded;
    recorded << session.rdbuf();
    EXPECT_NE(recorded.str().find("\"event\":\"down\""), std::string::npos) << recorded.str();

    const auto replay = hollin::testing::RunCommand(Player("--fps 0 --frames 240 --snapshot " +
                                                           (dir_ / "replay.png").string() + " --input " +
                                                           (dir_ / "session.jsonl").string()) +
                                                    " 2>&1");
    ASSERT_EQ(replay.status, 0) << replay.output;
    const auto d = hollin::testing::Compare(shown, hollin::testing::ReadPngFile(dir_ / "replay.png"));
    EXPECT_TRUE(hollin::testing::Agree(d)) << "the window against the headless replay: " << d.Describe();
}

TEST_F(WindowTest, AWindowRefusesUnthrottledFramesAndRecordNeedsAWindow) {
    for (const char* args :
         {"--window --fps 0 --frames 1", "--record x.jsonl --frames 1", "--vsync --frames 1"}) {
        const auto r = hollin::testing::RunCommand(Player(args) + " 2>&1");
        EXPECT_EQ(r.status, 2) << args << ": " << r.output;
    }
}

}  // namespace
