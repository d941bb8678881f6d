// The demo's whole story, as ./hollin.sh demo plays it, with the programs of this build: the servers on
// free ports, both releases packed, the player headless and unthrottled. Every step must report in
// order and the run must end with status 0; the key screens must have been drawn. The editor plays its
// boot from the project's loose files.

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/demo_story.h"
#include "support/run_command.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// The story is played once, profiled, for the tests of both.
class DemoStoryRun : public ::testing::Test {
  protected:
    // googletest calls this once before the first test of the suite, so both tests read one
    // finished run through the static pointers. Nothing is checked here: a run that failed is
    // still stored in result_, and the tests report its status and output. The process id in both
    // paths keeps test programs running side by side out of each other's files.
    static void SetUpTestSuite() {
        out_ = new fs::path(fs::temp_directory_path() / ("hollin-demo-story-" + std::to_string(::getpid())));
        profile_ =
            new fs::path(fs::temp_directory_path() / ("hollin-demo-profile-" + std::to_string(::getpid())));
        result_ = new hollin::testing::CommandResult(hollin::testing::RunCommand(
            hollin::testing::DemoStoryCommand(*out_, "-- --profile " + profile_->string())));
    }
    // Comes after the last test of the suite, as the tests still read the files. The profile is
    // three files with one stem: the empty suffix removes the profile itself, the others the two
    // written beside it. fs::remove returns false for a file that does not exist, so a run that
    // ended before writing them is cleaned up as well.
    static void TearDownTestSuite() {
        fs::remove_all(*out_);
        for (const char* suffix : {"", ".frames.csv", ".summary.txt"})
            fs::remove(profile_->string() + suffix);
        delete out_;
        delete profile_;
        delete result_;
    }
    // Null until SetUpTestSuite fills them. Being inline, they need no definition outside the
    // class.
    static inline fs::path* out_ = nullptr;
    static inline fs::path* profile_ = nullptr;
    static inline hollin::testing::CommandResult* result_ = nullptr;
};

// Starts nothing of its own: it reads the stored output and the files under out_, and changes
// neither, so the two tests of this suite can run in any order.
TEST_F(DemoStoryRun, ThePlayerGoesThroughEveryStepOfTheStoryAndQuitsWithZero) {
    const fs::path& out = *out_;
    const auto& r = *result_;
    EXPECT_EQ(r.status, 0) << r.output;
    const char* steps[] = {"[1/11] boot and extraction",
                           "[2/11] hot update, shown by the loading view",
                           "[3/11] reboot into the new release",
                           "[4/11] login panel",
                           "[5/11] key exchange with the game server",
                           "[6/11] DES-encrypted messages both ways",
                           "[7/11] rich-text chat line",
                           "[8/11] paged view",
                           "[9/11] sound switch",
                           "[10/11] room map exported by hollin-mapedit",
                           "[11/11] clean quit"};
    // Each search starts where the last step was found, which is what checks the order. If step 5
    // were printed before step 4, finding step 4 would move the start past step 5, and step 5
    // would be reported. A step that is not found leaves the start where it was, so the later
    // steps are still looked for from there.
    std::size_t at = 0;
    for (const char* step : steps) {
        const std::size_t found = r.output.find(step, at);
        EXPECT_NE(found, std::string::npos) << "missing or out of order: " << step;
        if (found != std::string::npos) at = found;
    }
    EXPECT_THAT(r.output, HasSubstr("release 2 (2.0, installed by hot update) is running"));
    EXPECT_THAT(r.output, HasSubstr("the story is complete"));
    EXPECT_THAT(r.output, Not(HasSubstr("SKIPPED")));
    EXPECT_THAT(r.output, Not(HasSubstr("WRONG"))) << "the game server found every frame's checksum right";
    for (const char* shot : {"01_loading_view.png", "02_login_panel.png", "03_chat_line.png",
                             "04_paged_view.png", "05_room_map.png"})
        EXPECT_TRUE(fs::exists(out / "snapshots" / shot)) << shot;
    // The music and the click sounded: the mix holds more than silence after its 44-byte header.
    std::ifstream mix(out / "demo-mix.wav", std::ios::binary);
    std::stringstream mix_bytes;
    mix_bytes << mix.rdbuf();
    const std::string wav = mix_bytes.str();
    // A file that could not be opened leaves the string empty, and a search from byte 44 would
    // then find nothing and blame silence. Stopping here keeps a missing or header-only mix apart
    // from a silent one.
    ASSERT_GT(wav.size(), 44u) << "no audio mix";
    // One byte other than zero after the header is enough to pass.
    EXPECT_NE(wav.find_first_not_of('\0', 44), std::string::npos) << "the audio mix is silent";
}

TEST_F(DemoStoryRun, TheProfileOfTheStoryNamesTheDemosOwnFunctions) {
    std::ifstream in(*profile_);
    std::stringstream folded;
    folded << in.rdbuf();
    // The story's own functions by their names and places, whichever of them the samples caught (the
    // story runs little script code, so they are few): frames of the demo's scripts, not the binding
    // layer's. That global names name functions is the slow-script profile test's to show.
    std::vector<std::string> demo_frames;
    std::istringstream lines(folded.str());
    // A line holds a stack, its frames joined by ';', then a space and a last field. "Main
    // (Main.lua:2);Tick (game/logic.lua:10) 5" is cut at its last space, which drops the 5 and
    // leaves two frames. The cut must be at the last space, since the frames contain spaces
    // themselves.
    for (std::string line; std::getline(lines, line);) {
        std::istringstream frames(line.substr(0, line.rfind(' ')));
        for (std::string frame; std::getline(frames, frame, ';');) {
            // A frame counts when a place in a .lua file follows its name. The searches start at
            // the bracket, so a name that happens to contain such text does not decide. Places
            // beginning with "hollin/" or "=" are left out. A function is added again for each
            // stack it appears in, which does no harm as the list is just tested for being empty.
            const auto open = frame.find(" (");
            if (open == std::string::npos || frame.find(".lua:", open) == std::string::npos) continue;
            if (frame.find("(hollin/", open) == std::string::npos &&
                frame.find("(=", open) == std::string::npos)
                demo_frames.push_back(frame);
        }
    }
    EXPECT_FALSE(demo_frames.empty()) << folded.str();
    EXPECT_THAT(result_->output, HasSubstr("hollin: profile of ")) << "the summary is printed at the end";
}

TEST(DemoStoryTest, WhenNobodyClicksAtTheWaitingLoginPanelTheStoryGoesOnByItself) {
    // As ./hollin.sh demo --window plays it for a person, but headless and with a wait of 1 s.
    const fs::path out = fs::temp_directory_path() / ("hollin-demo-nobody-" + std::to_string(::getpid()));
    const auto r = hollin::testing::RunCommand(hollin::testing::DemoStoryCommand(out, "--login-wait 1"));
    EXPECT_EQ(r.status, 0) << r.output;
    // The 1 in the expected text is the value given to --login-wait above; the two change
    // together.
    EXPECT_THAT(r.output,
                HasSubstr("waiting for you: type an account in the window and click \"登录 Log in\" (the "
                          "story goes on by itself in 1 s)"));
    EXPECT_THAT(r.output, HasSubstr("nobody clicked within 1 s: the story fills the panel in itself"));
    EXPECT_THAT(r.output, HasSubstr("\"Log in\" pressed: account hollin_player"));
    EXPECT_THAT(r.output, HasSubstr("the story is complete"));
    EXPECT_TRUE(fs::exists(out / "snapshots" / "02_login_panel.png"));
    // The checks above are EXPECTs, so this is reached after a failed one too.
    fs::remove_all(out);
}

TEST(DemoStoryTest, AStepThatFailsEndsTheStoryWithItsReasonOnStandardErrorAndStatusOne) {
    // Release 1 packed with a server list whose patch server does not listen.
    const fs::path dir = fs::temp_directory_path() / ("hollin-demo-failing-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // The folder has to exist before the copy: fs::copy creates the "src" folder itself but not
    // its parents.
    fs::create_directories(dir);
    fs::copy(fs::path(HOLLIN_SOURCE_DIR) / "examples/demo", dir / "src", fs::copy_options::recursive);
    // Overwrites the list in the copy, so the demo's sources stay as they are. The stream is a
    // temporary, closed at the end of the statement, so the file is complete before hollin-pack
    // reads it.
    std::ofstream(dir / "src/Hollin/Lua/ServerList.lua")
        << "return {patch = \"http://127.0.0.1:9/\", game = {host = \"127.0.0.1\", port = 9}}\n";
    const std::string bin = HOLLIN_BIN_DIR;
    const auto pack = hollin::testing::RunCommand(bin + "/hollin-pack " + (dir / "src").string() + " --out " +
                                                  (dir / "sa").string() + " 2>&1");
    ASSERT_EQ(pack.status, 0) << pack.output;
    // Standard error goes to a file of its own instead of being merged with 2>&1, so that the
    // check below can tell that the reason was written there and not to standard output.
    const auto r = hollin::testing::RunCommand(
        bin + "/hollin run --fps 0 --log --strict --streaming-assets " + (dir / "sa").string() +
        " --data-dir " + (dir / "data").string() + " 2>" + (dir / "stderr.txt").string());
    EXPECT_EQ(r.status, 1) << r.output;
    std::ifstream err_in(dir / "stderr.txt");
    std::stringstream err;
    err << err_in.rdbuf();
    EXPECT_THAT(err.str(), HasSubstr("demo: step 2 (hot update, shown by the loading view) failed: the patch "
                                     "server's list could not be fetched: download_error:"));
    // The step lines are looked for in both streams together, so the test does not depend on which
    // of them carries the progress.
    EXPECT_THAT(r.output + err.str(), HasSubstr("[1/11] boot and extraction"));
    EXPECT_THAT(r.output + err.str(), Not(HasSubstr("[3/11]"))) << "the story stops at the failed step";
    fs::remove_all(dir);
}

TEST(DemoStoryTest, TheEditorPlaysTheDemosBootFromItsLooseFilesAndWritesNothingIntoTheProject) {
    const fs::path project = fs::path(HOLLIN_SOURCE_DIR) / "examples/demo";
    // Directory iteration has no specified order, so the paths are sorted; otherwise two listings
    // of an unchanged project could differ.
    auto files_of = [&] {
        std::vector<std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(project)) files.push_back(e.path().string());
        std::sort(files.begin(), files.end());
        return files;
    };
    // Must be taken before the run, to be compared with a second listing after it. The run's own
    // data goes to a temporary folder outside the project.
    const auto before = files_of();
    const fs::path data = fs::temp_directory_path() / ("hollin-demo-editor-" + std::to_string(::getpid()));
    fs::remove_all(data);
    const auto r = hollin::testing::RunCommand(std::string(HOLLIN_BIN_DIR) +
                                               "/hollin run --editor --project " + project.string() +
                                               " --fps 0 --frames 600 --data-dir " + data.string() + " 2>&1");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("[1/11] boot and extraction"));
    // The path is expected exactly as it was passed to --project.
    EXPECT_THAT(r.output, HasSubstr("scripts run as loose files from " + project.string() + "/Hollin/Lua"));
    EXPECT_THAT(r.output, HasSubstr("logic/battle/skill says a level-3 skill deals 30"));
    EXPECT_EQ(files_of(), before);
    fs::remove_all(data);
}

TEST(DemoStoryTest, PackedOnItsOwnTheGameBootsAndQuitsCleanlyWithoutServers) {
    const fs::path dir = fs::temp_directory_path() / ("hollin-demo-offline-" + std::to_string(::getpid()));
    // Cleared but not created: hollin-pack makes the output folder below it.
    fs::remove_all(dir);
    const std::string bin = HOLLIN_BIN_DIR;
    const auto pack = hollin::testing::RunCommand(bin + "/hollin-pack " + HOLLIN_SOURCE_DIR +
                                                  "/examples/demo --out " + (dir / "sa").string() + " 2>&1");
    ASSERT_EQ(pack.status, 0) << pack.output;
    const auto r = hollin::testing::RunCommand(
        bin + "/hollin run --fps 0 --frames 600 --log --strict --streaming-assets " + (dir / "sa").string() +
        " --data-dir " + (dir / "data").string() + " 2>&1");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("[1/11] boot and extraction"));
    EXPECT_THAT(r.output, HasSubstr("the steps after the boot need them and are not played"));
    // Step 1 reported and step 2 absent shows that the story stopped after the boot, while the
    // status of 0 shows that this is not treated as a failure, unlike the unreachable patch server
    // above, which ends with 1.
    EXPECT_THAT(r.output, Not(HasSubstr("[2/11]")));
    fs::remove_all(dir);
}

}  // namespace
