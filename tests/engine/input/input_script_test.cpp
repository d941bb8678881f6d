// Input replay files: what a good file feeds in, at which frames, and how a bad one is refused with
// its line number before anything runs.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/time.h"
#include "engine/engine_fixture.h"
#include "engine/frame_loop.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/scene/frame_hooks.h"

namespace hollin::engine {
namespace {

// Replay queue and input state are static, so TearDown empties both before the base fixture's own
// teardown; otherwise events a failed test left unplayed would reach the next one.
class InputScriptTest : public testing::EngineTest {
  protected:
    void TearDown() override {
        Input::SetReplay({});
        Input::Reset();
        EngineTest::TearDown();
    }
};

TEST_F(InputScriptTest, EveryEventKindParsesInFrameOrder) {
    // The input mixes the layouts a parser has to accept: a blank line, a CRLF ending and a last
    // line without a newline. Nine lines therefore give eight events. The first line is for frame
    // 3 and the third for frame 2, so the result has to be sorted by frame.
    const auto events = ParseInputScript(
        "{\"frame\": 3, \"event\": \"up\", \"x\": 640, \"y\": 360}\n"
        "\n"
        "{\"frame\": 2, \"event\": \"down\", \"x\": 640.5, \"y\": 360, \"pointer\": 2}\r\n"
        "{\"frame\": 3, \"event\": \"move\", \"x\": 1, \"y\": 2}\n"
        "{\"frame\": 4, \"event\": \"scroll\", \"dy\": -1}\n"
        "{\"frame\": 5, \"event\": \"key_down\", \"key\": \"return\"}\n"
        "{\"frame\": 5, \"event\": \"key_up\", \"key\": \"page up\"}\n"
        "{\"frame\": 6, \"event\": \"text\", \"text\": \"名字 ok\"}\n"
        "{\"frame\": 7, \"event\": \"down\", \"x\": 0, \"y\": 0, \"button\": 1}");
    ASSERT_EQ(events.size(), 8u);
    EXPECT_EQ(events[0].frame, 2);
    EXPECT_EQ(events[0].event.pointer, 2);
    // Positions may be fractional, unlike frame numbers, which the next test shows refused when
    // they are not whole.
    EXPECT_FLOAT_EQ(events[0].event.position.x, 640.5f);
    // Both frame 3 events come after the frame 2 one: "up" stands before "move" in the file, so it
    // takes index 1 and "move" index 2. An unstable sort could swap them.
    EXPECT_EQ(events[1].event.kind, InputEvent::Kind::PointerUp) << "within a frame the file's order holds";
    EXPECT_EQ(events[2].event.kind, InputEvent::Kind::PointerMove);
    EXPECT_EQ(events[3].event.scroll, (Vector2{0, -1}));
    EXPECT_EQ(events[4].event.key, "return");
    EXPECT_EQ(events[6].event.text, "名字 ok");
    EXPECT_EQ(events[7].event.button, 1);
}

TEST_F(InputScriptTest, ABadLineIsRefusedWithItsNumberAndTheReason) {
    const std::string good = "{\"frame\": 1, \"event\": \"down\", \"x\": 1, \"y\": 1}\n";
    struct Case {
        std::string line;
        const char* reason;
    };
    // Each reason is a fragment of the expected message, so wording around it may change freely.
    // Some lines are valid JSON and fail on meaning: 1e300 fits a double but not a float, and
    // button 2 is refused because it comes with pointer 1. The byte \xff is not valid UTF-8, so
    // that line already fails as JSON.
    const Case cases[] = {
        {"{\"frame\": 1, \"event\": \"down\", \"x\": 1}", "needs \"y\""},
        {"{\"frame\": 1, \"event\": \"scroll\", \"dy\": 1, \"x\": 1}", "\"x\" and \"y\" come together"},
        {"{\"frame\": 0, \"event\": \"up\", \"x\": 1, \"y\": 1}", "\"frame\" must be within"},
        {"{\"frame\": 1.5, \"event\": \"up\", \"x\": 1, \"y\": 1}", "whole number"},
        {"{\"frame\": 1, \"event\": \"tap\", \"x\": 1, \"y\": 1}", "unknown event \"tap\""},
        {"{\"frame\": 1, \"event\": \"down\", \"x\": 1, \"y\": 1, \"pointer\": 10}",
         "\"pointer\" must be within"},
        {"{\"frame\": 1, \"event\": \"key_down\", \"key\": \"hyper\"}", "unknown key name"},
        {"{\"frame\": 1, \"event\": \"scroll\"}", "needs \"dy\""},
        {"{\"frame\": 1, \"event\": \"text\", \"text\": \"\xff\"}", "not valid JSON"},
        {"{\"frame\": 1, \"event\": \"move\", \"x\": 1, \"y\": 1, \"z\": 2}", "\"z\" is not a key"},
        {"{\"frame\": 1, \"event\": \"move\", \"x\": 1e300, \"y\": 1}", "finite number"},
        {"{\"frame\": 1, \"event\": \"down\", \"x\": 1, \"y\": 1, \"pointer\": 1, \"button\": 2}",
         "only pointer 0"},
        {"{\"frame\": 1, \"event\": \"text\", \"text\": [[[1]]]}", "flat JSON object"},
        {"[1, 2]", "JSON object"},
        {"{\"frame\": 1, ", "not valid JSON"},
        {std::string(5000, ' ') + "{}", "longer than 4096 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 80));
        try {
            ParseInputScript(good + good + c.line + "\n" + good);
            ADD_FAILURE() << "accepted";
        } catch (const InputScriptError& e) {
            const std::string what = e.what();
            // Searching backwards from position 0 can match only at the very start, which makes
            // this a prefix check.
            EXPECT_EQ(what.rfind("line 3: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.reason), std::string::npos) << what;
        }
    }
    // The content is nothing but blank lines, which parse without error, so the size bound is the
    // one thing that can refuse it, here at one byte over.
    EXPECT_THROW(ParseInputScript(std::string(InputScriptLimits::kMaxFileBytes + 1, '\n')), InputScriptError);
}

TEST_F(InputScriptTest, AFileIsCheckedBeforeReadingAndNamedInErrors) {
    const auto path = std::filesystem::path(::testing::TempDir()) / "hollin_input_script.jsonl";
    // The stream is a temporary, closed at the end of this statement, so the whole file is on disk
    // before it is loaded.
    std::ofstream(path) << "{\"frame\": 1, \"event\": \"up\", \"x\": 1, \"y\": 1}\nnope\n";
    try {
        LoadInputScript(path);
        ADD_FAILURE() << "accepted";
    } catch (const InputScriptError& e) {
        EXPECT_NE(std::string(e.what()).find(path.string() + ": line 2:"), std::string::npos) << e.what();
    }
    std::filesystem::remove(path);
    // The same path is used again after its removal, and the failure must arrive as the same
    // exception type as a parse error.
    EXPECT_THROW(LoadInputScript(path), InputScriptError) << "a missing file";
}

TEST_F(InputScriptTest, ReplayedEventsArriveAtTheStartOfTheirFrames) {
    Input::SetReplay(
        ParseInputScript("{\"frame\": 2, \"event\": \"down\", \"x\": 10, \"y\": 20}\n"
                         "{\"frame\": 4, \"event\": \"up\", \"x\": 30, \"y\": 40}\n"
                         "{\"frame\": 4, \"event\": \"text\", \"text\": \"hi\"}\n"));
    std::vector<std::string> seen;
    // The hook moves input on by one frame and then records what a reader would see in that frame,
    // so each string in seen stands for one RunFrame call.
    const int hook = FrameHooks::Add([&] {
        Input::BeginFrame();
        seen.push_back(std::to_string(Time::frameCount()) + (Input::GetMouseButtonDown(0) ? " down" : "") +
                       (Input::GetMouseButton(0) ? " held" : "") + (Input::GetMouseButtonUp(0) ? " up" : "") +
                       (Input::inputString().empty() ? "" : " typed " + Input::inputString()) + " touches " +
                       std::to_string(Input::touchCount()));
    });
    for (int i = 0; i < 5; ++i) FrameLoop::RunFrame(1.0f / 60);
    FrameHooks::Remove(hook);
    // The press at frame 2 reads as down for that frame alone and as held through frame 3. At
    // frame 4 the button is up and no longer held, yet the touch still counts as it ends; it is
    // gone at frame 5.
    EXPECT_EQ(seen, (std::vector<std::string>{"1 touches 0", "2 down held touches 1", "3 held touches 1",
                                              "4 up typed hi touches 1", "5 touches 0"}));
    // The pointer stays where it was released, even a frame later.
    EXPECT_EQ(Input::mousePosition(), (Vector3{30, 40, 0}));
    EXPECT_EQ(Input::ReplayRemaining(), 0u);
}

TEST_F(InputScriptTest, KeysAxesAndTouchesReadAsInjected) {
    InputEvent e;
    e.kind = InputEvent::Kind::KeyDown;
    e.key = "d";
    // Queued events show up in the readers after the next BeginFrame, so the key and the touch
    // below arrive in the same frame.
    Input::Queue(e);
    e.kind = InputEvent::Kind::PointerDown;
    e.pointer = 3;
    e.position = {5, 5};
    Input::Queue(e);
    Input::BeginFrame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);
    EXPECT_TRUE(Input::GetKeyDown("d"));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_FALSE(Input::GetMouseButton(0)) << "pointer 3 is a touch, not the mouse";
    // The event still carries pointer 3, so this moves the touch begun above from (5, 5) to (9,
    // 5), a delta of (4, 0).
    e.kind = InputEvent::Kind::PointerMove;
    e.position = {9, 5};
    Input::Queue(e);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{4, 0}));
    // No new key event came with the second BeginFrame: the down edge has passed, while the key
    // stays held until a KeyUp.
    EXPECT_FALSE(Input::GetKeyDown("d"));
    EXPECT_TRUE(Input::GetKey("d"));
    // The set value wins over the key: "d" is still held and alone would give 1.
    Input::SetAxis("Horizontal", -0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -0.5f);
    Input::gyro().rotationRateUnbiased = {0, 1, 0};
    EXPECT_EQ(Input::gyro().rotationRateUnbiased.y, 1);
    // An unknown key name is refused when it is queued, not later when the frame begins.
    EXPECT_THROW(Input::Queue(InputEvent{InputEvent::Kind::KeyDown, 0, 0, {}, {}, "nope", {}}),
                 std::invalid_argument);
    EXPECT_THROW(Input::GetTouch(5), std::out_of_range);
}

}  // namespace
}  // namespace hollin::engine
