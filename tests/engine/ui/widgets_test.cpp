// The value events of toggles, toggle groups, sliders, scroll views, dropdowns and input fields,
// driven by injected pointer and key events frame by frame.

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/time.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "ui_fixture.h"

namespace hollin::engine::ui {
namespace {

using testing::UiTest;

// The root canvas covers the screen, so a rectangle placed directly on it has the same numbers in
// screen coordinates, and tests can aim the pointer by them.
class WidgetsTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas("Canvas");
    }
    Ref<SceneObject> canvas;
};

// The toggles are 100 wide and start at x = 0, 200 and 400, so a click at x = 450 hits T2 and one
// at x = 250 hits T1.
TEST_F(WidgetsTest, ToggleGroupKeepsOneOnAndReportsEveryChange) {
    auto group_obj = MakeRect("Group", canvas->transform(), {0, 0, 600, 100});
    auto group = group_obj->AddComponent<ToggleGroup>();
    std::vector<std::string> events;
    std::vector<Ref<Toggle>> toggles;
    for (int i = 0; i < 3; ++i) {
        auto img = MakeImage("T" + std::to_string(i), group_obj->transform(), {i * 200.0f, 0, 100, 100});
        auto t = img->gameObject()->AddComponent<Toggle>();
        // Each toggle is off before it joins the group, so the one found on after the first frame
        // was turned on by the group.
        t->SetIsOnWithoutNotify(false);
        t->SetGroup(group);
        // The index is captured by value because the loop variable is gone by the time a click
        // runs the listener.
        t->onValueChanged.AddListener(
            [&events, i](bool on) { events.push_back("T" + std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(t);
    }
    Frame();
    EXPECT_TRUE(toggles[0]->isOn()) << "a group that cannot be empty turns its first toggle on at start";
    // What the group's start reported is dropped, so the lists below hold clicks only.
    events.clear();

    Click(450, 50);
    // One click gives two events in a fixed order: the toggle that was on reports off before the
    // clicked one reports on.
    EXPECT_EQ(events, (std::vector<std::string>{"T0-", "T2+"}));
    Click(450, 50);
    EXPECT_EQ(events.size(), 2u) << "clicking the one toggle that is on keeps it on";
    EXPECT_TRUE(toggles[2]->isOn());

    // With this set, a click on the toggle that is on may leave the group with none on.
    group->allowSwitchOff = true;
    Click(450, 50);
    EXPECT_EQ(events.back(), "T2-");
    EXPECT_FALSE(group->AnyTogglesOn());

    // Without a group a toggle simply flips.
    toggles[1]->SetGroup({});
    // T1 is off here, so two clicks turn it on and off again; the other toggles report nothing,
    // since T1 has left the group.
    Click(250, 50);
    Click(250, 50);
    EXPECT_EQ(events, (std::vector<std::string>{"T0-", "T2+", "T2-", "T1+", "T1-"}));
}

TEST_F(WidgetsTest, SliderFollowsThePointerWithinItsRangeAndRoundsWholeNumbers) {
    auto track = MakeImage("Slider", canvas->transform(), {100, 100, 400, 20});
    auto fill_area = MakeRect("Fill Area", track->transform(), {0, 0, 400, 20});
    auto fill = MakeRect("Fill", fill_area->transform(), {0, 0, 0, 0});
    // The slider shows its value by moving the fill's anchors, so the fill has no size of its own
    // and takes the share of the fill area between them.
    Stretch(*fill->rectTransform());
    auto slider = track->gameObject()->AddComponent<Slider>();
    slider->fillRect = Ref<RectTransform>(fill->rectTransform());
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    // Neither setting moves the value from its start at 0, so no event precedes those of the
    // pointer.
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    Frame();

    // The track spans x = 100..500 and the range is 0..10, so a press 30 % along, at x = 220,
    // gives 3.
    Down(100 + 0.3f * 400, 110);  // 30 %
    Frame();
    Move(100 + 0.76f * 400, 110);  // 7.6 -> 8
    Frame();
    // The move and the release both lie past the end and both mean 10, yet the value changes once
    // and a single event follows.
    Move(900, 110);  // past the end: the maximum
    Up(900, 110);
    Frame();
    EXPECT_EQ(values, (std::vector<float>{3, 8, 10}));
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1);
    EXPECT_FLOAT_EQ(fill->rectTransform()->anchorMax().x, 1) << "the fill reaches the value";

    // 4.4 rounds to 4 before it is stored, so the fill's anchor stands at 4 / 10 = 0.4, not at
    // 0.44.
    slider->SetValue(4.4f);
    EXPECT_EQ(values.back(), 4);
    EXPECT_FLOAT_EQ(fill->rectTransform()->anchorMax().x, 0.4f);
    const size_t n = values.size();
    slider->SetValue(4.2f);
    EXPECT_EQ(values.size(), n) << "no event when the rounded value does not change";
    // The value 4 no longer fits the range 0..3, so it becomes 3, and this change is reported like
    // any other.
    slider->SetMaxValue(3);
    EXPECT_EQ(values.back(), 3) << "narrowing the range clamps the value";
}

// A view 200 high over content 1000 high, which leaves 800 to scroll. The content hangs from the
// view's top edge, so ContentY() is 0 at the top, 800 at the bottom and negative when the content
// is pulled down past its top.
class ScrollViewTest : public WidgetsTest {
  protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        auto view = MakeImage("Scroll View", canvas->transform(), {100, 100, 200, 200});
        view->gameObject()->AddComponent<RectMask2D>();
        content = MakeRect("Content", view->transform(), {0, 0, 0, 0});
        RectTransform& c = *content->rectTransform();
        // The anchors span the view's top edge and the pivot is the content's top-left corner, so
        // the width follows the view, the height is the size delta, and a positive y moves the
        // content up.
        c.SetAnchorMin({0, 1});
        c.SetAnchorMax({1, 1});
        c.SetPivot({0, 1});
        c.SetSizeDelta({0, 1000});
        c.SetAnchoredPosition({0, 0});
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->content = Ref<RectTransform>(content->rectTransform());
        scroll->horizontal = false;
        scroll->onValueChanged.AddListener([this](Vector2 p) { positions.push_back(p); });
        // One frame runs before a test touches the view, so it starts with its content already in
        // place.
        Frame();
    }
    float ContentY() const { return content->rectTransform()->anchoredPosition().y; }

    Ref<SceneObject> content;
    Ref<ScrollRect> scroll;
    std::vector<Vector2> positions;
};

// The normalised position counts from the bottom, so y = 800 * (1 - position): 1 gives 0, 0 gives
// 800 and 0.875 gives 100.
TEST_F(ScrollViewTest, NormalisedPositionReadsAndSetsTheContentPlace) {
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 1) << "content top at the view top";
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(ContentY(), 800, 1e-3) << "bottom: the content moved up by its excess height";
    scroll->SetVerticalNormalizedPosition(0.875f);
    EXPECT_NEAR(ContentY(), 100, 1e-3);
    ASSERT_FALSE(positions.empty());
    EXPECT_NEAR(positions.back().y, 0.875f, 1e-5);
}

TEST_F(ScrollViewTest, ReleasedDragCoastsAndSlowsByTheDecelerationRatePerSecondOfGameTime) {
    // Without bounds no spring or clamp acts on the content, so its motion comes from the velocity
    // alone.
    scroll->movementType = MovementType::Unrestricted;
    scroll->SetVelocity({0, 1000});
    const float dt = 0.1f;
    Frame(dt);
    // The velocity is slowed first and the content moved by the slowed value: 1000 * 0.135^0.1 is
    // about 818.5, which moves it about 81.9 in 0.1 s. Moving first would give 100.
    const float v1 = 1000 * std::pow(0.135f, dt);
    EXPECT_NEAR(scroll->velocity().y, v1, 1e-2);
    EXPECT_NEAR(ContentY(), v1 * dt, 1e-2);
    Frame(dt);
    EXPECT_NEAR(scroll->velocity().y, v1 * std::pow(0.135f, dt), 1e-2);

    // The same second of game time in steps of 1/60 and of 1/20 s ends close: the decay is per second.
    for (float step : {1.0f / 60, 1.0f / 20}) {
        // Both step sizes begin from the same place and speed, or the second run would continue
        // from the first.
        scroll->content->SetAnchoredPosition({0, 0});
        scroll->SetVelocity({0, 1000});
        // 1 / step may fall just short of a whole number in floating point; rounding gives 60 and
        // 20 frames where a plain cast could lose one.
        const int frames = static_cast<int>(std::lround(1 / step));
        for (int i = 0; i < frames; ++i) Frame(step);
        EXPECT_NEAR(scroll->velocity().y, 135, 2) << "after one second at step " << step;
    }
}

TEST_F(ScrollViewTest, AnElasticViewSpringsBackWithoutOvershootAndTimeScaleStopsIt) {
    // A drag pulls the content down past its top: the rubber band shows less than was dragged.
    Down(200, 200);
    Frame();
    // The pointer goes down 100 in two moves, 200 to 180 to 100. Content that followed it fully
    // would stand at -100, so a place between -100 and 0 shows the resistance.
    Move(200, 180);
    Frame();
    Move(200, 100);
    Frame();
    EXPECT_LT(ContentY(), 0);
    EXPECT_GT(ContentY(), -100) << "elastic resistance";
    Up(200, 100);
    Frame();
    float last = ContentY();
    // Frames still run at time scale 0 but no game time passes in them, so the content must stay
    // exactly where it was.
    Time::SetTimeScale(0);
    Frame();
    Frame();
    EXPECT_EQ(ContentY(), last) << "paused game time holds the spring";
    // The scale has to be back at 1 before the loop, or the spring would never move the content.
    Time::SetTimeScale(1);
    for (int i = 0; i < 60; ++i) {
        Frame();
        // The small tolerance allows for rounding between frames; the upper bound of 0 has none,
        // so even a slight overshoot fails.
        EXPECT_GE(ContentY(), last - 1e-3) << "moves back monotonically, frame " << i;
        EXPECT_LE(ContentY(), 0) << "never overshoots the bound";
        last = ContentY();
    }
    EXPECT_NEAR(ContentY(), 0, 0.5) << "back at the top within a second";
    EXPECT_NEAR(positions.back().y, 1, 1e-3);
}

TEST_F(ScrollViewTest, ScrollWheelMovesTheContentAndClampedStopsAtTheEnd) {
    scroll->movementType = MovementType::Clamped;
    scroll->scrollSensitivity = 50;
    // The fixture has no helper for the wheel, so the event is filled in by hand; its position
    // must lie over the view, which spans 100..300 both ways.
    InputEvent e;
    e.kind = InputEvent::Kind::Scroll;
    e.position = {200, 200};
    e.scroll = {0, -1};  // wheel down: content moves up
    Input::Queue(e);
    Frame();
    EXPECT_NEAR(ContentY(), 50, 1e-3);
    // 5 notches at sensitivity 50 would move the content down 250, from 50 to -200, but clamped
    // movement stops it at 0.
    e.scroll = {0, 5};  // back up past the top: clamped
    Input::Queue(e);
    Frame();
    EXPECT_NEAR(ContentY(), 0, 1e-3);
}

TEST_F(ScrollViewTest, AScrollBarFollowsTheViewAndDraggingItsHandleMovesTheContent) {
    auto bar_img = MakeImage("Scrollbar", canvas->transform(), {300, 100, 20, 200});
    auto area = MakeRect("Sliding Area", bar_img->transform(), {0, 0, 20, 200});
    auto handle = MakeImage("Handle", area->transform(), {0, 0, 0, 0});
    // Stretched without a size of its own, the handle gets its place and length from the anchors
    // the bar sets.
    Stretch(*handle->rectTransform());
    auto bar = bar_img->gameObject()->AddComponent<Scrollbar>();
    bar->handleRect = Ref<RectTransform>(handle->rectTransform());
    // The value must grow upwards to agree with the view's normalised position, where 1 is the
    // top.
    bar->direction = SliderDirection::BottomToTop;
    scroll->verticalScrollbar = bar;
    // SetUp has already run a frame with the view enabled and no scroll bar, so it is switched off
    // and on again after the bar is assigned.
    scroll->SetEnabled(false);
    scroll->SetEnabled(true);  // takes up the scroll bar
    scroll->SetVerticalNormalizedPosition(0.5f);
    Frame();
    EXPECT_NEAR(bar->value(), 0.5f, 1e-4);
    EXPECT_NEAR(bar->size(), 0.2f, 1e-4) << "the view shows 200 of 1000";
    // The handle covers 20 % of the bar, centred on the middle: 180..220 on the screen.
    const Rect h = ScreenRect(*handle->rectTransform());
    // The handle is 0.2 * 200 = 40 long, which leaves 160 of free travel; at 0.5 it has moved 80
    // up from the bar's bottom at 100, to 180.
    EXPECT_NEAR(h.y, 180, 1e-3);
    EXPECT_NEAR(h.height, 40, 1e-3);

    // Grab the handle and drag it to the top of the bar.
    Down(310, 200);
    Frame();
    // The handle can rise by just 80 from here and the pointer rises by 200, so the value stops at
    // 1.
    Move(310, 400);
    Up(310, 400);
    Frame();
    EXPECT_NEAR(bar->value(), 1, 1e-4);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-3);
    EXPECT_NEAR(ContentY(), 0, 1e-2) << "the top of the content shows";
}

// A box at 500..700 by 400..440 with a hidden template below it. The template holds one item, with
// an image, a toggle and a label, as the pattern for the rows of the open list.
class DropdownTest : public WidgetsTest {
  protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        auto box = MakeImage("Dropdown", canvas->transform(), {500, 400, 200, 40});
        auto label = MakeRect("Label", box->transform(), {0, 0, 200, 40})->AddComponent<Text>();
        auto tmpl = MakeRect("Template", box->transform(), {0, 0, 0, 0});
        RectTransform& tr = *tmpl->rectTransform();
        // Anchored to the box's bottom edge with its pivot at its own top, the template hangs 2
        // below the box, so its top is at 398 and it reaches down to 248.
        tr.SetAnchorMin({0, 0});
        tr.SetAnchorMax({1, 0});
        tr.SetPivot({0.5f, 1});
        tr.SetSizeDelta({0, 150});
        tr.SetAnchoredPosition({0, -2});
        tmpl->AddComponent<Image>();
        auto item = MakeRect("Item", tmpl->transform(), {0, 0, 0, 0});
        RectTransform& ir = *item->rectTransform();
        ir.SetAnchorMin({0, 1});
        ir.SetAnchorMax({1, 1});
        ir.SetPivot({0.5f, 1});
        ir.SetSizeDelta({0, 30});
        ir.SetAnchoredPosition({0, 0});
        item->AddComponent<Image>();
        item->AddComponent<Toggle>();
        MakeRect("Item Label", item->transform(), {0, 0, 200, 30})->AddComponent<Text>();
        // The template is only a pattern; left active, it would be drawn below the box while the
        // list is closed.
        tmpl->SetActive(false);
        dropdown = box->gameObject()->AddComponent<Dropdown>();
        dropdown->templateRect = Ref<RectTransform>(tmpl->rectTransform());
        dropdown->captionText = label;
        dropdown->AddOptions({"一", "二", "三", "四"});
        // The listener is added after the options, so values holds nothing from filling the list.
        dropdown->onValueChanged.AddListener([this](int v) { values.push_back(v); });
        Frame();
    }
    Ref<Dropdown> dropdown;
    std::vector<int> values;
};

TEST_F(DropdownTest, ClickingOpensTheListAndChoosingAnItemSetsTheValue) {
    EXPECT_EQ(dropdown->captionText->text, "一");
    Click(600, 420);
    ASSERT_TRUE(dropdown->IsExpanded());
    // Items stack down from the template's top (398), 30 high each: the third one spans 308..338.
    Click(600, 323);
    EXPECT_EQ(values, (std::vector<int>{2}));
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(dropdown->captionText->text, "三");
    EXPECT_FALSE(dropdown->IsExpanded());
    // IsExpanded() is already false after the choosing click, but the list's object is looked up
    // by name only after one more frame.
    Frame();
    EXPECT_FALSE(SceneObject::Find("Dropdown List")) << "the list is gone at the end of the frame";

    // A click outside the open list closes it without a change.
    Click(600, 420);
    ASSERT_TRUE(dropdown->IsExpanded());
    // This point lies outside both the box and the open list, which is below the box at x =
    // 500..700.
    Click(50, 50);
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(values.size(), 1u);

    // Four options have the indices 0 to 3, so 99 becomes 3; that differs from the current 2 and
    // is reported.
    dropdown->SetValue(99);
    EXPECT_EQ(values.back(), 3) << "an index past the end is clamped";
    dropdown->SetValue(3);
    EXPECT_EQ(values.size(), 2u) << "setting the same value fires nothing";
}

// An input field over the box 100..400 by 100..140, so a click at (150, 120) focuses it. The
// listeners keep each reported text, in order, for changes and for ends of an edit.
class InputFieldTest : public WidgetsTest {
  protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        auto box = MakeImage("Name Input", canvas->transform(), {100, 100, 300, 40});
        label = MakeRect("Text", box->transform(), {0, 0, 300, 40})->AddComponent<Text>();
        // The label covers the whole box; left as a raycast target, it would be hit in place of
        // the box's image, which stands on the field's own object.
        label->raycastTarget = false;
        field = box->gameObject()->AddComponent<InputField>();
        field->textComponent = label;
        field->onValueChanged.AddListener([this](const std::string& t) { changes.push_back(t); });
        field->onEndEdit.AddListener([this](const std::string& t) { ends.push_back(t); });
        Frame();
    }
    Ref<Text> label;
    Ref<InputField> field;
    std::vector<std::string> changes, ends;
};

TEST_F(InputFieldTest, TypingEditsAtTheCaretWithinTheLimitAndReturnEndsTheEdit) {
    field->characterLimit = 5;
    Click(150, 120);
    ASSERT_TRUE(field->isFocused());
    Type("ab");
    Frame();
    // Three of the five characters fit after "ab"; "f" and "g" pass the limit of 5 and cause no
    // event. Left puts the caret between "d" and "e", so backspace removes the "d" and leaves
    // "abce".
    Type("cdefg");
    Key("left");
    Key("backspace");
    Frame();
    EXPECT_EQ(changes, (std::vector<std::string>{"a", "ab", "abc", "abcd", "abcde", "abce"}));
    EXPECT_EQ(label->text, "abce");
    Key("return");
    Frame();
    EXPECT_EQ(ends, (std::vector<std::string>{"abce"}));
    EXPECT_FALSE(field->isFocused());
    Type("x");
    Frame();
    EXPECT_EQ(field->text(), "abce") << "no typing once the edit has ended";
}

TEST_F(InputFieldTest, CharacterLimitCountsCodeUnitsAndEscapeRestores) {
    field->characterLimit = 4;
    field->SetText("名字很长的名字");
    EXPECT_EQ(field->text(), "名字很长");
    Click(150, 120);
    // Backspace leaves three characters of one UTF-16 unit each; the emoji needs two, and 3 + 2 =
    // 5 is over 4, so it is refused whole rather than split.
    Key("backspace");
    Type("🙂");  // two code units: does not fit after three characters + ... it does: 3 + 2 > 4
    Frame();
    EXPECT_EQ(field->text(), "名字很");
    // The edit began at the click, after SetText had cut the text to four characters, so those
    // four come back and not the seven first given.
    Key("escape");
    Frame();
    EXPECT_EQ(field->text(), "名字很长") << "escape puts back the text the edit began with";
    EXPECT_EQ(ends.back(), "名字很长");
}

TEST_F(InputFieldTest, ContentTypesAndTheValidationCallbackFilterTypedCharacters) {
    struct Case {
        ContentType type;
        const char* typed;
        const char* expected;
    };
    // Refused characters are dropped and typing goes on: a minus counts only in front, a second
    // decimal point or @ is left out, and so is a dot right after a dot. Name also changes
    // letters, with a capital at the start of a word, small letters after it and one space where
    // two were typed.
    const Case cases[] = {
        {ContentType::IntegerNumber, "-12a-3.5", "-1235"},
        {ContentType::DecimalNumber, "3.1.4x", "3.14"},
        {ContentType::Alphanumeric, "a_b-c 9", "abc9"},
        {ContentType::Name, "jOHN  o'neil", "John O'neil"},
        {ContentType::EmailAddress, "a..b@@c.d", "a.b@c.d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        field->SetTextWithoutNotify("");
        field->contentType = c.type;
        // Clearing the selection ends the edit left open by the case before, so the click begins a
        // new one under the new content type.
        EventSystem::SetSelectedGameObject({});
        Click(150, 120);
        Type(c.typed);
        Frame();
        EXPECT_EQ(field->text(), c.expected);
    }

    field->contentType = ContentType::Standard;
    field->SetTextWithoutNotify("");
    // The field is still focused from the last case, so no click is needed. Returning 0 refuses a
    // character, and any other result is inserted in its place. For "beta", "b" at position 0
    // becomes 98 - 32 = 66, "B"; "e" and "a" are refused, and "t" at position 1 stays as it is.
    field->onValidateInput = [](const std::string&, int pos, char32_t ch) -> char32_t {
        if (ch == 'a' || ch == 'e') return 0;  // no vowels
        return pos == 0 ? (ch >= 'a' && ch <= 'z' ? ch - 32 : ch) : ch;
    };
    Type("beta");
    Frame();
    EXPECT_EQ(field->text(), "Bt") << "the callback refuses and changes characters";
}

TEST_F(InputFieldTest, SelectingSomethingElseEndsTheEditAndPasswordsShowAsAsterisks) {
    field->contentType = ContentType::Password;
    Click(150, 120);
    Type("秘密12");
    Frame();
    // The label gets one asterisk for each character, not for each byte, while text() and the end
    // event keep the real text.
    EXPECT_EQ(label->text, "****");
    EXPECT_EQ(field->text(), "秘密12");
    // The canvas has no graphic here, so the click clears the selection, and losing it ends the
    // edit as return does.
    Click(900, 600);  // on nothing
    EXPECT_EQ(ends, (std::vector<std::string>{"秘密12"}));
    EXPECT_FALSE(EventSystem::currentSelectedGameObject());
}

}  // namespace
}  // namespace hollin::engine::ui
