// The demo's story in a window on a (virtual) display, played the way a person plays it: xdotool
// types an account into the login panel and clicks "Log in", and the story goes on with what was
// typed. The session is recorded and replayed headless; the five key screens the window showed
// (drawn on the GPU) agree with the ones the replay drew with the software painter. Skips with one
// line where no display server can be started.

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/demo_story.h"
#include "support/picture_compare.h"
#include "support/run_command.h"
#include "support/virtual_display.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// The frame of the last event in a record file, or -1 while it has none.
long long LastRecordedFrame(const fs::path& record) {
    static const std::regex frame(R"re("frame":\s*(\d+))re");
    const std::string text = ReadText(record);
    long long last = -1;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), frame); it != std::sregex_iterator(); ++it)
        last = std::stoll((*it)[1].str());
    return last;
}

std::string Xdotool(const std::string& args) {
    const auto r = hollin::testing::RunCommand("xdotool " + args + " 2>&1");
    EXPECT_EQ(r.status, 0) << "xdotool " << args << ": " << r.output;
    return r.output;
}

class DemoWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string why = hollin::testing::VirtualDisplay::Ensure();
        if (!why.empty()) GTEST_SKIP() << why;
        dir_ = fs::temp_directory_path() / ("hollin-demo-window-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (dir_.empty()) return;
        if (HasFailure())
            std::cerr << "the runs' folders are kept in " << dir_ << "\n";
        else
            fs::remove_all(dir_);
    }
    /// ./hollin.sh demo-story into dir_/OUT with ARGS.
    std::string Story(const std::string& out, const std::string& args) const {
        // The dummy sound driver plays in real time without a sound card; the window's class names
        // this test's window among any others on the display.
        return "SDL_AUDIODRIVER=dummy SDL_VIDEO_X11_WMCLASS=" + WindowClass() + " " +
               hollin::testing::DemoStoryCommand(dir_ / out, args);
    }
    std::string WindowClass() const { return "hollin-demo-test-" + std::to_string(::getpid()); }
    fs::path dir_;
};

TEST_F(DemoWindowTest, APersonLogsInThroughTheWindowAndTheRecordedSessionReplaysHeadlessToTheSameScreens) {
    const fs::path record = dir_ / "session.jsonl";
    std::atomic<bool> story_ended{false};
    hollin::testing::CommandResult window;
    // Joined however the test ends: the story runs on to its end (or its login wait's) by itself.
    std::jthread story([&] {
        // No leak check for the windowed run: the leak checker stops every thread to scan memory, and
        // the software GL driver's threads crash its stopper now and then; the replay keeps it.
        window = hollin::testing::RunCommand("ASAN_OPTIONS=detect_leaks=0 " +
                                             Story("window", "--window -- --record " + record.string()));
        story_ended = true;
    });
    // The story says when its login panel waits, and from what game time: a headless replay of the
    // recorded frames reaches the panel by frame 60 times that at the latest (each of its frames is
    // a 60th of a second, and it spends no frames waiting on the servers), so the first click must
    // come at a later frame of the window.
    const fs::path log = dir_ / "window" / "player.log";
    static const std::regex waits(R"(the login panel waits for a click from game time ([0-9.]+) s)");
    std::smatch m;
    std::string text;
    while (!story_ended && !std::regex_search(text = ReadText(log), m, waits))
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (story_ended) {
        story.join();
        FAIL() << "the story ended before its login panel waited:\n" << window.output;
    }
    const long long replay_reaches_panel = std::llround(std::ceil(std::stod(m[1].str()) * 60)) + 30;

    std::istringstream found(Xdotool("search --sync --onlyvisible --class " + WindowClass()));
    std::string id;
    found >> id;
    ASSERT_FALSE(id.empty()) << "no window of class " << WindowClass();
    // The pointer goes to and fro in a corner of the window (the backdrop: nothing there reacts)
    // until the window has recorded a frame late enough.
    for (int i = 0; !story_ended && LastRecordedFrame(record) < replay_reaches_panel; ++i) {
        Xdotool("mousemove --window " + id + " " + std::to_string(4 + (i % 2) * 2) + " 4");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // The account field (the screen is 1280x720; the panel's centre is the screen's), then "Log in",
    // and the pointer away to the corner again so that no later panel opens under it. A press and a
    // release each get a moment of their own, as a hand gives them.
    const auto click = [&id](const char* at) {
        return "mousemove --window " + id + " " + at + " sleep 0.2 mousedown 1 sleep 0.2 mouseup 1";
    };
    Xdotool("windowfocus " + id);
    Xdotool(click("700 306"));
    Xdotool("type --delay 40 window_tester");
    Xdotool(click("640 460") + " mousemove --window " + id + " 4 4");
    story.join();
    ASSERT_EQ(window.status, 0) << window.output;
    EXPECT_THAT(window.output, HasSubstr("waiting for you: type an account in the window and click"));
    EXPECT_THAT(window.output, HasSubstr("you clicked \"Log in\": account \"window_tester\""));
    EXPECT_THAT(window.output, HasSubstr("client -> \"login window_tester\" sealed"))
        << "the game logs in with what was typed";
    EXPECT_THAT(window.output, HasSubstr("the story is complete"));

    // The replay waits at the login panel as the window did, and the recorded click comes to it.
    const auto replay =
        hollin::testing::RunCommand(Story("replay", "--login-wait 60 -- --input " + record.string()));
    ASSERT_EQ(replay.status, 0) << replay.output;
    EXPECT_THAT(replay.output, HasSubstr("you clicked \"Log in\": account \"window_tester\""));
    EXPECT_THAT(replay.output, Not(HasSubstr("nobody clicked")));

    for (const char* shot : {"01_loading_view.png", "02_login_panel.png", "03_chat_line.png",
                             "04_paged_view.png", "05_room_map.png"}) {
        const auto shown = hollin::testing::ReadPngFile(dir_ / "window" / "snapshots" / shot);
        const auto drawn = hollin::testing::ReadPngFile(dir_ / "replay" / "snapshots" / shot);
        const auto d = hollin::testing::Compare(shown, drawn);
        EXPECT_TRUE(hollin::testing::Agree(d))
            << shot << ": the window against the headless replay: " << d.Describe();
    }
}

}  // namespace
