// The player's UI options as a CI run uses them: a replayed click changes a toggle, and the snapshot
// of a chosen frame shows it; bad replay files, sizes and font files are refused before the run.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/png_codec.h"
#include "support/run_command.h"

namespace {

namespace fs = std::filesystem;

// Replays recorded input into a headless player and reads the result from the PNG it saves. The
// fixture lays out a scene folder, Run composes the argument string, Hollin executes it, and
// CentrePixel decodes the picture. Replay files and --snapshot-frame count frames the same way,
// which lets a test choose a picture from just before or just after an event. Bad arguments and
// bad input files are expected to end with status 2, a snapshot that could not be made with 1.
hollin::testing::CommandResult Hollin(const std::string& args) {
    return hollin::testing::RunCommand(std::string(HOLLIN_BIN_DIR) + "/hollin " + args + " 2>&1");
}

class PlayerUiCliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("hollin-player-ui-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        // The folder has to exist first, since copy_file does not create it. A failed copy throws,
        // so the test fails here and not later on a wrong pixel.
        fs::create_directories(dir_ / "sa");
        // A script-free first scene with a toggle in the middle of the screen: a white box whose green
        // check mark shows while the toggle is on (it starts off).
        fs::copy_file(fs::path(HOLLIN_SOURCE_DIR) / "tests/support/toggle/AppEnter.scene",
                      dir_ / "sa" / "AppEnter.scene");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // This composes the arguments but runs nothing; the result is meant for Hollin. The data
    // folder is left for the player to create.
    std::string Run(const std::string& extra) const {
        return "run --fps 0 --streaming-assets " + (dir_ / "sa").string() + " --data-dir " +
               (dir_ / "data").string() + " " + extra;
    }
    std::array<int, 4> CentrePixel(const fs::path& png) const {
        std::ifstream in(png, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        const std::string bytes = s.str();
        const auto image =
            hollin::engine::ui::DecodePng(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        // For an 800x600 picture the halves give (400, 300), the very point the replayed click
        // hits. The pointer looks into the local image, so the four bytes are copied out before
        // the return.
        const std::uint8_t* p = image.At(image.width / 2, image.height / 2);
        return {p[0], p[1], p[2], p[3]};
    }
    fs::path dir_;
};

TEST_F(PlayerUiCliTest, AReplayedClickShowsInTheSnapshotOfTheFrameAfterIt) {
    // The press and the release lie in different frames, so there is a frame in which the button
    // is down and the click is not complete.
    std::ofstream(dir_ / "click.jsonl") << "{\"frame\": 2, \"event\": \"down\", \"x\": 400, \"y\": 300}\n"
                                           "{\"frame\": 3, \"event\": \"up\", \"x\": 400, \"y\": 300}\n";
    // Both runs replay the same file and differ in the snapshot frame: 2 falls after the press, 3
    // after the release.
    const auto before =
        Hollin(Run("--frames 10 --screen 800x600 --snapshot " + (dir_ / "before.png").string() +
                   " --snapshot-frame 2 --input " + (dir_ / "click.jsonl").string()));
    ASSERT_EQ(before.status, 0) << before.output;
    const auto after = Hollin(Run("--frames 10 --screen 800x600 --snapshot " + (dir_ / "after.png").string() +
                                  " --snapshot-frame 3 --input " + (dir_ / "click.jsonl").string()));
    ASSERT_EQ(after.status, 0) << after.output;
    EXPECT_EQ(CentrePixel(dir_ / "before.png"), (std::array<int, 4>{255, 255, 255, 255}))
        << "pressed, not yet clicked";
    EXPECT_EQ(CentrePixel(dir_ / "after.png"), (std::array<int, 4>{0, 255, 0, 255}))
        << "the click turned the toggle on";

    // No replay is given here, and the test asks for the file's existence, not its pixels.
    const auto end = Hollin(Run("--frames 4 --snapshot " + (dir_ / "end.png").string()));
    ASSERT_EQ(end.status, 0) << end.output;
    EXPECT_TRUE(fs::exists(dir_ / "end.png")) << "without a frame the snapshot is of the run's end";
}

TEST_F(PlayerUiCliTest, BadReplayFilesSizesAndFramesAreRefused) {
    // The first line is valid and the second is well-formed JSON with an unknown event, so the
    // message has to count lines from 1 and name the second.
    std::ofstream(dir_ / "bad.jsonl") << "{\"frame\": 2, \"event\": \"down\", \"x\": 1, \"y\": 1}\n"
                                         "{\"frame\": 3, \"event\": \"jump\"}\n";
    const auto bad = Hollin(Run("--frames 3 --input " + (dir_ / "bad.jsonl").string()));
    EXPECT_EQ(bad.status, 2) << bad.output;
    EXPECT_NE(bad.output.find("line 2: unknown event \"jump\""), std::string::npos) << bad.output;

    // These are a zero width, a missing height, one side far too long, both sides too large
    // together (67,108,864 pixels) and a negative width.
    for (const char* screen : {"0x10", "800", "99999x2", "8192x8192", "-5x5"}) {
        const auto r = Hollin(Run(std::string("--frames 1 --screen ") + screen));
        EXPECT_EQ(r.status, 2) << screen << "\n" << r.output;
    }
    // A snapshot frame without a snapshot file has nothing to act on and is refused.
    const auto orphan = Hollin(Run("--frames 1 --snapshot-frame 3"));
    EXPECT_EQ(orphan.status, 2) << orphan.output;

    // The arguments are valid in themselves, but frame 10 never comes in a run of 3. That makes it
    // a failed run with status 1, and no picture of another frame is left in its place.
    const auto late =
        Hollin(Run("--frames 3 --snapshot " + (dir_ / "late.png").string() + " --snapshot-frame 10"));
    EXPECT_EQ(late.status, 1) << late.output;
    EXPECT_NE(late.output.find("the run ended at frame 3"), std::string::npos) << late.output;
    EXPECT_FALSE(fs::exists(dir_ / "late.png"));

    // The parent folders do not exist, and the player is not expected to make them.
    const auto unwritable =
        Hollin(Run("--frames 1 --snapshot " + (dir_ / "no" / "such" / "dir.png").string()));
    EXPECT_EQ(unwritable.status, 1) << unwritable.output;

    // A font file that is not one, or is not there, is named before the game starts.
    std::ofstream(dir_ / "not_a_font.ttf") << "plain text";
    const auto not_a_font = Hollin(Run("--frames 1 --font " + (dir_ / "not_a_font.ttf").string()));
    EXPECT_EQ(not_a_font.status, 2) << not_a_font.output;
    // The message must name both the option and the file, so that a user with several paths on the
    // command line knows which one to correct.
    EXPECT_NE(not_a_font.output.find("--font:"), std::string::npos) << not_a_font.output;
    EXPECT_NE(not_a_font.output.find("not_a_font.ttf"), std::string::npos) << not_a_font.output;
    const auto missing = Hollin(Run("--frames 1 --font " + (dir_ / "missing.ttf").string()));
    EXPECT_EQ(missing.status, 2) << missing.output;
}

}  // namespace
