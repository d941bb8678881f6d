// Clicks against long presses on a button driven by injected pointer events frame by frame. Frames are
// 1/8 s long, so game times are exact and each boundary of "more than N seconds" falls on a frame:
// the case tables show that the boundary frame itself does not count.

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "ui_host_fixture.h"
#include "views/button_handler.h"
#include "views/lua_behaviour.h"

namespace hollin::views::testing {
namespace {

using engine::Ref;
using engine::ui::Button;

constexpr float kFrame = 0.125f;
constexpr engine::Vector2 kOnButton{150, 140};
constexpr engine::Vector2 kOffButton{600, 600};

class LongPressTest : public UiHostTest {
  protected:
    void SetUp() override {
        UiHostTest::SetUp();
        canvas_ = MakeCanvas("Canvas");
        auto image = MakeImage("Btn", canvas_->transform(), {100, 100, 100, 80});
        button_ = image->gameObject()->AddComponent<Button>();
        view_ = engine::SceneObject::Create("View")->AddComponent<LuaBehaviour>();
        Frame(kFrame);  // frame 1: lays the canvas out
    }

    enum class Act { Down, Up, MoveOff, SwitchOff };
    struct Step {
        int frame;
        Act act;
    };

    /// Runs frames 2..last with the steps applied at the start of their frames; returns what the script
    /// functions received, each as "<frame> <call>".
    std::vector<std::string> Run(const std::vector<Step>& steps, int last) {
        std::vector<std::string> out;
        TakeCalls();
        for (int frame = 2; frame <= last; ++frame) {
            for (const Step& s : steps) {
                if (s.frame != frame) continue;
                switch (s.act) {
                    case Act::Down:
                        Down(kOnButton.x, kOnButton.y);
                        break;
                    case Act::Up:
                        Up(kOnButton.x, kOnButton.y);
                        break;
                    case Act::MoveOff:
                        Move(kOffButton.x, kOffButton.y);
                        break;
                    case Act::SwitchOff:
                        LuaBehaviour::interactable = false;
                        break;
                }
            }
            Frame(kFrame);
            for (const std::string& call : TakeCalls()) out.push_back(std::to_string(frame) + " " + call);
        }
        return out;
    }

    Ref<engine::SceneObject> canvas_;
    Ref<Button> button_;
    Ref<LuaBehaviour> view_;
};

struct Case {
    const char* name;
    std::optional<std::pair<float, float>> press;  // AddPress(begin_time, interval), if made
    std::vector<std::pair<int, int>> steps;        // (frame, act)
    int last;
    std::vector<std::string> expected;
};
constexpr int down = 0, up = 1, off = 2, switch_off = 3;

// Frame n runs at game time n/8 s. A press that begins on frame 2 (0.25 s) has lasted more than 1 s on
// frame 11 (1.375 s); on frame 10 it has lasted exactly 1 s, which is not more.
const Case kCases[] = {
    {"a quick press is one sound request and one click, in that order",
     std::nullopt,
     {{2, down}, {4, up}},
     6,
     {"4 button sound(Btn,nil)", "4 click(Btn)"}},
    {"without a long-press function a long hold still clicks at release",
     std::nullopt,
     {{2, down}, {40, up}},
     41,
     {"40 button sound(Btn,nil)", "40 click(Btn)"}},
    {"a once-only long press fires just after begin_time and the release makes no click",
     std::pair{1.0f, -1.0f},
     {{2, down}, {20, up}},
     22,
     {"11 press(Btn)"}},
    {"a release before begin_time is a click and no long press",
     std::pair{1.0f, -1.0f},
     {{2, down}, {10, up}},
     14,
     {"10 button sound(Btn,nil)", "10 click(Btn)"}},
    {"a repeating long press fires whenever more than the interval has passed",
     std::pair{0.5f, 0.25f},
     {{2, down}, {17, up}},
     20,
     // First after more than 0.5 s (frame 7); then each time more than 0.25 s since the last call.
     {"7 press(Btn)", "10 press(Btn)", "13 press(Btn)", "16 press(Btn)"}},
    {"an interval of 0 fires on every frame of the hold",
     std::pair{0.5f, 0.0f},
     {{2, down}, {11, up}},
     12,
     {"7 press(Btn)", "8 press(Btn)", "9 press(Btn)", "10 press(Btn)"}},
    {"the time of the last call gates the first call, and survives into the next press",
     std::pair{0.25f, 1.0f},
     // Press 1 has lasted more than 0.25 s at frame 5, but the last call (at time 0) is more than 1 s
     // ago only at frame 9 (1.125 s). Press 2 begins at frame 12 (1.5 s) and has lasted long enough at
     // frame 15, but it waits until more than 1 s has passed since frame 9: frame 18 (2.25 s).
     {{2, down}, {11, up}, {12, down}, {20, up}},
     21,
     {"9 press(Btn)", "18 press(Btn)"}},
    {"leaving the button ends the press: no long press and no click",
     std::pair{1.0f, -1.0f},
     {{2, down}, {4, off}, {20, up}},
     22,
     {}},
    {"dragging off and releasing makes no click", std::nullopt, {{2, down}, {3, off}, {4, up}}, 6, {}},
    {"a long press that has begun repeats after the switch is turned off",
     std::pair{0.25f, 0.25f},
     {{2, down}, {6, switch_off}, {9, up}},
     10,
     {"5 press(Btn)", "8 press(Btn)"}},
    {"the switch turned off during a hold suppresses the click at release",
     std::nullopt,
     {{2, down}, {3, switch_off}, {4, up}},
     6,
     {}},
    {"with the switch off at the press nothing is reported",
     std::pair{0.25f, 0.25f},
     {{2, switch_off}, {2, down}, {8, up}},
     10,
     {}},
};

class LongPressTimings : public LongPressTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(LongPressTimings, FollowTheCaseTable) {
    const Case& c = kCases[GetParam()];
    SCOPED_TRACE(c.name);
    view_->AddClick(button_, Recorder("click"));
    if (c.press) view_->AddPress(button_, Recorder("press"), c.press->first, c.press->second);
    std::vector<Step> steps;
    for (const auto& [frame, act] : c.steps) steps.push_back({frame, static_cast<Act>(act)});
    EXPECT_EQ(Run(steps, c.last), c.expected);
    EXPECT_TRUE(reported.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, LongPressTimings, ::testing::Range<size_t>(0, std::size(kCases)));

TEST_F(LongPressTest, ANonInteractableButtonReportsNothing) {
    view_->AddClick(button_, Recorder("click"));
    view_->AddPress(button_, Recorder("press"), 0.25f, 0.25f);
    button_->SetInteractable(false);
    EXPECT_TRUE(Run({{2, Act::Down}, {8, Act::Up}}, 10).empty());
}

TEST_F(LongPressTest, ASecondAddClickReplacesTheFunctionAndTheAudioSource) {
    auto clip = engine::MakeRef<engine::AudioClip>("Sounds/click.wav", engine::AssetBytes{}, 0.25, 1, 8000);
    view_->AddClick(button_, Recorder("first"));
    EXPECT_FALSE(button_->gameObject()->GetComponent<engine::AudioSource>()) << "no clip, no source added";
    view_->AddClick(button_, Recorder("second"), clip);
    EXPECT_EQ(view_->LongPressCount(), 1u);
    auto audio = button_->gameObject()->GetComponent<engine::AudioSource>();
    ASSERT_TRUE(audio) << "a clip brings a source";
    EXPECT_FALSE(audio->playOnAwake);
    EXPECT_EQ(audio->clip.get(), clip);
    EXPECT_EQ(view_->LongPressOf(*button_)->audio, audio);
    EXPECT_EQ(Run({{2, Act::Down}, {3, Act::Up}}, 4),
              (std::vector<std::string>{"3 button sound(Btn,Btn)", "3 second(Btn)"}));

    // no_sound sends nil as the audio source; an existing source keeps its play-on-enable flag.
    audio->playOnAwake = true;
    view_->AddClick(button_, Recorder("quiet"), clip, true);
    EXPECT_EQ(Run({{5, Act::Down}, {6, Act::Up}}, 7),
              (std::vector<std::string>{"6 button sound(Btn,nil)", "6 quiet(Btn)"}));
    EXPECT_TRUE(audio->playOnAwake);
}

TEST_F(LongPressTest, APointerRegistrationReplacesTheDetectorsPointerDown) {
    view_->AddClick(button_, Recorder("click"));
    view_->AddPress(button_, Recorder("press"), 0.25f, -1);
    view_->AddPointDown(button_->gameObject(), Recorder("down"));
    // The detector never sees the press begin: no long press, no click; the script sees the position.
    EXPECT_EQ(Run({{2, Act::Down}, {8, Act::Up}}, 9), (std::vector<std::string>{"2 down((150,140))"}));
}

TEST_F(LongPressTest, ADetectorMadeAfterAPointerRegistrationAddsToIt) {
    view_->AddPointDown(button_->gameObject(), Recorder("down"));
    view_->AddClick(button_, Recorder("click"));
    EXPECT_EQ(Run({{2, Act::Down}, {3, Act::Up}}, 4),
              (std::vector<std::string>{"2 down((150,140))", "3 button sound(Btn,nil)", "3 click(Btn)"}));
}

TEST_F(LongPressTest, PointerRegistrationsCarryThePositionAndFollowTheSwitch) {
    auto* obj = button_->gameObject();
    view_->AddPointEnter(obj, Recorder("enter"));
    view_->AddPointExit(obj, Recorder("exit"));
    view_->AddPointUp(obj, Recorder("up"));
    view_->AddBeginDrag(obj, Recorder("begin drag"));
    view_->AddPointMove(obj, Recorder("move"));
    Move(kOnButton.x, kOnButton.y);
    Frame(kFrame);
    Down(kOnButton.x, kOnButton.y);
    Move(kOnButton.x + 20, kOnButton.y);  // past the drag threshold
    Move(kOnButton.x + 30, kOnButton.y);
    Up(kOnButton.x + 30, kOnButton.y);
    Move(kOffButton.x, kOffButton.y);
    Frame(kFrame);
    EXPECT_EQ(TakeCalls(),
              (std::vector<std::string>{"enter((150,140))", "begin drag((170,140))", "move((170,140))",
                                        "move((180,140))", "up((180,140))", "exit((600,600))"}));
    LuaBehaviour::interactable = false;
    Move(kOnButton.x, kOnButton.y);
    Down(kOnButton.x, kOnButton.y);
    Up(kOnButton.x, kOnButton.y);
    Frame(kFrame);
    EXPECT_TRUE(TakeCalls().empty()) << "the switch suspends pointer callbacks";

    // A registration replaces the slot: the second function alone is called.
    LuaBehaviour::interactable = true;
    view_->AddPointUp(obj, Recorder("second up"));
    Down(kOnButton.x, kOnButton.y);
    Up(kOnButton.x, kOnButton.y);
    Frame(kFrame);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"second up((150,140))"}));
}

TEST_F(LongPressTest, PointerRegistrationsWithoutAnObject) {
    view_->AddPointUp(nullptr, Recorder("up"));
    view_->AddPointEnter(nullptr, Recorder("enter"));
    EXPECT_THROW(view_->AddPointDown(nullptr, Recorder("down")), std::invalid_argument);
    EXPECT_THROW(view_->AddBeginDrag(nullptr, Recorder("drag")), std::invalid_argument);
    EXPECT_THROW(view_->AddPointMove(nullptr, Recorder("move")), std::invalid_argument);
    EXPECT_THROW(view_->AddPointExit(nullptr, Recorder("exit")), std::invalid_argument);
    EXPECT_THROW(view_->AddClick({}, Recorder("click")), std::invalid_argument);
}

TEST_F(LongPressTest, AFailingClickFunctionIsReportedAndLaterClicksStillArrive) {
    const auto made = lua().DoString("return function() error('click handler broke') end");
    view_->AddClick(button_, *made[0].Get<binding::FunctionRef>());
    Run({{2, Act::Down}, {3, Act::Up}}, 4);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("click handler broke"), std::string::npos) << reported[0];
    view_->AddClick(button_, Recorder("click"));
    EXPECT_EQ(Run({{5, Act::Down}, {6, Act::Up}}, 7),
              (std::vector<std::string>{"6 button sound(Btn,nil)", "6 click(Btn)"}));
}

TEST_F(LongPressTest, TheDetectorLivesWithTheHandlerAndGoesWithIt) {
    view_->AddClick(button_, Recorder("click"));
    std::weak_ptr<LongPressInfo> detector = view_->LongPressOf(*button_);
    view_->ClearDelegate();
    EXPECT_FALSE(detector.expired()) << "the handler's callbacks hold it";
    EXPECT_EQ(Run({{2, Act::Down}, {3, Act::Up}}, 4),
              (std::vector<std::string>{"3 button sound(Btn,nil)", "3 click(Btn)"}))
        << "its handle was not released";
    engine::DestroyImmediate(Ref<engine::Object>(button_->gameObject()));
    EXPECT_TRUE(detector.expired()) << "the destroyed handler let go of it";
}

}  // namespace
}  // namespace hollin::views::testing
