// The interaction widgets on UI trees driven by injected pointer events frame by frame: the popup
// background closer and its script call, the click effect pool, the toggle background hiders, the
// colour group across enabling, the tips, the rectangle mirror and the weighted name length.

#include <gmock/gmock.h>

#include <set>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/spatial/camera.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "script/util/shared_random.h"
#include "views/button_handler.h"
#include "views/ui_host_fixture.h"
#include "views/widgets/check_name_length.h"
#include "views/widgets/click_effect.h"
#include "views/widgets/close_popup_on_bg.h"
#include "views/widgets/color_group.h"
#include "views/widgets/show_rect_val.h"
#include "views/widgets/show_tips.h"
#include "views/widgets/toggle_background.h"

namespace hollin::views::widgets::testing {

using namespace views::testing;
namespace {

using engine::Ref;
using engine::SceneObject;
using ::testing::ElementsAre;

// Gives the widget tests a UI root and a scripted CtrlManager that only records. A test builds its
// objects under canvas_, injects pointer events, lets frames pass and then reads the script calls
// back as text through TakeCalls.
class InteractionWidgetsTest : public UiHostTest {
  protected:
    void SetUp() override {
        UiHostTest::SetUp();
        // A script table stands in for the popup manager, so a close shows up as a string such as
        // "close(ShopView,1)" with its arguments in order.
        lua().DoString("CtrlManager = {Close = record('close')}");
        canvas_ = MakeUiRoot();
    }
    Ref<SceneObject> canvas_;
};

// ---- ClosePopupOnBg ----

TEST(ClosePopupViewName, EveryPanelBecomesView) {
    EXPECT_EQ(ClosePopupOnBg::ViewNameOf("ShopPanel"), "ShopView");
    // Both occurrences change, the leading one too, so the replacement is not limited to the
    // suffix.
    EXPECT_EQ(ClosePopupOnBg::ViewNameOf("PanelShopPanel"), "ViewShopView");
    // "Panel" sits once in the middle, after "Pan" and before "el"; only those five letters are
    // exchanged, which gives Pan + View + el.
    EXPECT_EQ(ClosePopupOnBg::ViewNameOf("PanPanelel"), "PanViewel")
        << "one pass, no re-scan of what it wrote";
}

TEST_F(InteractionWidgetsTest, ABackgroundClickClosesThePopupAndAContentClickDoesNot) {
    auto panel = MakeImage("ShopPanel", canvas_->transform(), {0, 0, 400, 400})->gameObject();
    // The content covers 100 to 300 on both axes inside a panel of 0 to 400, so (200, 200) hits
    // the content and (50, 50) hits the bare panel.
    auto content = MakeImage("Content", panel->transform(), {100, 100, 200, 200})->gameObject();
    auto closer = panel->AddComponent<ClosePopupOnBg>();
    Frame();  // its first frame sets it up
    ASSERT_TRUE(closer->button) << "a button is added to the panel";
    EXPECT_TRUE(content->GetComponent<ButtonHandler>()) << "the content takes its own presses";
    EXPECT_EQ(closer->view_name(), "ShopView");

    // The handler that the closer put on the content takes this click; without it the press could
    // count as one on the panel behind.
    Click(200, 200);  // on the content
    EXPECT_TRUE(TakeCalls().empty());
    Click(50, 50);  // on the background
    // TakeCalls also empties the record, which is why each later check sees just the calls made
    // since the one before.
    EXPECT_THAT(TakeCalls(), ElementsAre("close(ShopView,1)"));

    closer->SetEnable(false);
    Click(50, 50);
    EXPECT_TRUE(TakeCalls().empty()) << "switched off";
    // Switching on again works at once: no frame passes before the next click, so nothing may
    // depend on a second set-up.
    closer->SetEnable(true);
    Click(50, 50);
    EXPECT_THAT(TakeCalls(), ElementsAre("close(ShopView,1)"));
}

TEST_F(InteractionWidgetsTest, ACloserOnAnObjectThatIsNoPanelWarnsAndHandlesNoClicks) {
    std::vector<std::string> warnings;
    engine::Log::SetEnabled(true);
    // The sink holds a reference to the local vector, so it has to be taken out again before the
    // test returns.
    engine::Log::SetSink([&](engine::LogLevel level, std::string_view text) {
        // Other levels are dropped, so that the exact match below does not depend on unrelated log
        // lines.
        if (level == engine::LogLevel::Warning) warnings.emplace_back(text);
    });
    // The name has no "Panel" in it, and that is what makes the closer refuse the object.
    auto popup = MakeImage("ShopWindow", canvas_->transform(), {0, 0, 400, 400})->gameObject();
    auto closer = popup->AddComponent<ClosePopupOnBg>();
    Frame();
    engine::Log::SetSink({});
    EXPECT_THAT(warnings, ElementsAre("ClosePopupOnBg 只能添加在panel上"));
    // The refusal comes before a button is added, so the click below finds nothing that could call
    // the script.
    EXPECT_FALSE(popup->GetComponent<engine::ui::Button>());
    Click(50, 50);
    EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(InteractionWidgetsTest, APanelWithoutChildrenStillCloses) {
    auto panel = MakeImage("BagPanel", canvas_->transform(), {0, 0, 400, 400})->gameObject();
    // The button is there before the closer, and there is no child to take presses. The set-up has
    // to use the existing button, as a second one would make the count 2, and has to cope with an
    // empty child list.
    auto button = panel->AddComponent<engine::ui::Button>();
    panel->AddComponent<ClosePopupOnBg>();
    Frame();
    EXPECT_EQ(panel->GetComponents<engine::ui::Button>().size(), 1u) << "its own button is used";
    Click(50, 50);
    EXPECT_THAT(TakeCalls(), ElementsAre("close(BagView,1)"));
}

// ---- ClickEffect ----

class ClickEffectTest : public InteractionWidgetsTest {
  protected:
    void SetUp() override {
        InteractionWidgetsTest::SetUp();
        auto cam = SceneObject::Create("UICamera");
        // The widget finds its camera by this tag and not by the object's name; a later test tags
        // an object of another name and expects it to be used.
        cam->SetTag("GuiCamera");
        camera_ = cam->AddComponent<engine::Camera>();
        camera_->orthographic = true;
        cam->transform()->SetPosition({0, 0, -10});
        auto holder = SceneObject::Create("Effects");
        effects_ = holder->AddComponent<ClickEffect>();
        // The original sits under the effects' holder, away from the canvas, so Shown counts
        // placed copies and leaves it out.
        original_ = SceneObject::Create("Spark");
        original_->transform()->SetParent(holder->transform());
        // With an inactive original, a copy becomes visible only if the widget activates it when
        // placing it.
        original_->SetActive(false);
        effects_->effect = original_;
    }
    // Only injects the press and the release; the widget reacts in the Frame that the test calls
    // next.
    void Tap(float x, float y) {
        Down(x, y);
        Up(x, y);
    }
    // Lists the active direct children of the canvas in child order, which is the order in which
    // effects were placed. A collected effect is missing because it has been detached from the
    // canvas.
    std::vector<SceneObject*> Shown() const {
        std::vector<SceneObject*> out;
        for (int i = 0; i < canvas_->transform()->childCount(); ++i) {
            SceneObject* o = canvas_->transform()->GetChild(i)->gameObject();
            if (o->activeSelf()) out.push_back(o);
        }
        return out;
    }
    Ref<engine::Camera> camera_;
    Ref<ClickEffect> effects_;
    Ref<SceneObject> original_;
};

TEST_F(ClickEffectTest, EffectsArePooledAndTheLastCollectedIsReusedFirst) {
    Tap(100, 200);
    Frame(0.5f);  // game time 0.5
    ASSERT_EQ(Shown().size(), 1u);
    SceneObject* first = Shown()[0];
    // Depth 0 yields a point in the camera's own plane at z = -10. Its x and y can still be
    // compared, because an orthographic projection does not shift them with depth; z is checked
    // against the canvas instead.
    const engine::Vector3 world = camera_->ScreenToWorldPoint({100, 200, 0});
    EXPECT_NEAR(first->transform()->position().x, world.x, 1e-4);
    EXPECT_NEAR(first->transform()->position().y, world.y, 1e-4);
    EXPECT_FLOAT_EQ(first->transform()->position().z, canvas_->transform()->position().z)
        << "at the canvas's depth, not the camera's plane at " << world.z;
    Tap(300, 200);
    Frame(0.5f);  // 1.0
    ASSERT_EQ(Shown().size(), 2u);
    SceneObject* second = Shown()[1];
    EXPECT_NE(first, second);
    EXPECT_TRUE(effects_->pool().empty());

    // The first effect was placed at 0.5 and the second at 1.0, and the frames from here end at
    // 1.75, 2.25 and 2.75. Each effect is still shown at age 1.25 and collected at age 1.75, so
    // the lifetime must lie between the two; another lifetime needs other frame times here.
    Frame(0.75f);  // 1.25 s after the first: both still shown
    EXPECT_TRUE(effects_->pool().empty());
    Frame(0.5f);  // 1.75 s after the first: it is collected
    EXPECT_EQ(effects_->pool().size(), 1u);
    Frame(0.5f);  // and the second
    ASSERT_EQ(effects_->pool().size(), 2u);
    EXPECT_TRUE(Shown().empty());
    // Collected effects are added at the back, so the pool holds first, then second, and taking
    // from the back yields second.
    EXPECT_EQ(effects_->pool()[1].get(), second);
    EXPECT_EQ(second->transform()->parent(), nullptr) << "detached to the scene root";

    Tap(10, 10);
    Frame(0.1f);
    EXPECT_THAT(Shown(), ElementsAre(second)) << "the last one collected comes back first";
    // Only 0.1 s has passed since the last tap, so second is still in use and the pool can offer
    // nothing but first.
    Tap(20, 20);
    Frame(0.1f);
    // Both were detached when collected, so the canvas lists them in the order of their return and
    // not of their creation.
    EXPECT_THAT(Shown(), ElementsAre(second, first));
    EXPECT_TRUE(effects_->pool().empty()) << "no third instance was made";
}

TEST_F(ClickEffectTest, WithoutAnOriginalAndAnEmptyPoolNothingIsPlaced) {
    // The pool is still empty at this point, so with no original there is nothing to reuse and
    // nothing to copy; the tap must pass without effect.
    effects_->effect = {};
    Tap(100, 200);
    Frame();
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ClickEffectTest, ACameraOrCanvasDestroyedIsLookedUpAgain) {
    // This first tap makes the widget use the old camera and canvas, so that what it found is gone
    // when the next tap comes.
    Tap(100, 200);
    Frame();
    ASSERT_EQ(Shown().size(), 1u);
    // Destroyed at once and not at the end of a frame, so the old camera is out of the way before
    // the new one with the same tag appears.
    engine::DestroyImmediate(Ref<engine::Object>(camera_->gameObject()));
    auto cam = SceneObject::Create("UICamera2");
    cam->SetTag("GuiCamera");
    auto second_camera = cam->AddComponent<engine::Camera>();
    second_camera->orthographic = true;
    // The size differs from that of the first camera, so the same screen point falls on another
    // world x and the check below can tell the two cameras apart.
    second_camera->orthographicSize = 2;
    engine::DestroyImmediate(Ref<engine::Object>(canvas_));
    canvas_ = MakeUiRoot();
    Tap(100, 200);
    Frame();
    ASSERT_EQ(Shown().size(), 1u) << "placed under the new canvas";
    const engine::Vector3 world = second_camera->ScreenToWorldPoint({100, 200, 0});
    EXPECT_NEAR(Shown()[0]->transform()->position().x, world.x, 1e-4) << "through the new camera";
}

TEST_F(ClickEffectTest, AHeldPressPlacesOneEffect) {
    // There is no release in this test: the button stays down over three frames, and only the
    // change to pressed may place an effect.
    Down(400, 300);
    Frame();
    EXPECT_EQ(Shown().size(), 1u);
    Frame();
    Frame();
    EXPECT_EQ(Shown().size(), 1u) << "only the frame it went down";
}

// ---- ToggleSwitch and ToggleHelper ----

TEST_F(InteractionWidgetsTest, AToggleSwitchHidesTheBackgroundWhileOn) {
    auto bg = MakeImage("Toggle", canvas_->transform(), {0, 0, 50, 50}, {0.2f, 0.4f, 0.6f, 1});
    auto toggle = bg->gameObject()->AddComponent<engine::ui::Toggle>();
    toggle->targetGraphic = bg;
    // The state is set silently before ToggleSwitch exists, so the transparent background can only
    // come from the widget reading the toggle when it starts.
    toggle->SetIsOnWithoutNotify(true);
    bg->gameObject()->AddComponent<ToggleSwitch>();
    Frame();
    EXPECT_EQ(bg->color, (engine::Color{0.2f, 0.4f, 0.6f, 0})) << "on at start: transparent at once";
    // No frame follows: the widget changes the background from within the toggle's own change
    // notice. Red, green and blue have to survive, as only alpha carries the state.
    toggle->SetIsOn(false);
    EXPECT_EQ(bg->color, (engine::Color{0.2f, 0.4f, 0.6f, 255}));
    toggle->SetIsOn(true);
    EXPECT_EQ(bg->color.a, 0);

    // Without a toggle on the object m_tog stays unset and the image keeps its colour, so a
    // misplaced component does no harm to the picture.
    auto lone = MakeImage("NoToggle", canvas_->transform(), {60, 0, 50, 50});
    auto sw = lone->gameObject()->AddComponent<ToggleSwitch>();
    Frame();
    EXPECT_FALSE(sw->m_tog);
    EXPECT_EQ(lone->color.a, 1) << "nothing wired";
}

TEST_F(InteractionWidgetsTest, AToggleHelperShowsTheBackgroundOnlyWhileOff) {
    auto bg = SceneObject::Create("Bg");
    auto helper = SceneObject::Create("Helper")->AddComponent<ToggleHelper>();
    helper->backGroubd = bg;
    // The handler is called directly with the toggle's new state, so neither a toggle nor a frame
    // is needed. The argument is inverted: true hides the background.
    helper->ToggleValueChange(true);
    EXPECT_FALSE(bg->activeSelf());
    helper->ToggleValueChange(false);
    EXPECT_TRUE(bg->activeSelf());
}

// ---- ColorGroup ----

TEST_F(InteractionWidgetsTest, AColourGroupRestoresItsColourButKeepsItsInteractableStateWhenEnabled) {
    auto group_obj = MakeRect("Group", canvas_->transform(), {0, 0, 300, 300});
    auto own = group_obj->AddComponent<engine::ui::Image>();
    auto child = MakeImage("Child", group_obj->transform(), {0, 0, 50, 50});
    auto button = child->gameObject()->AddComponent<engine::ui::Button>();
    auto hidden = MakeImage("Hidden", group_obj->transform(), {60, 0, 50, 50});
    auto hidden_toggle = hidden->gameObject()->AddComponent<engine::ui::Toggle>();
    // The object is inactive before the group is added, so the group has to search inactive
    // children as well to reach its image and toggle.
    hidden->gameObject()->SetActive(false);
    auto group = group_obj->AddComponent<ColorGroup>();
    group->m_Color = {0, 1, 0, 1};
    // m_Color was set after the component had been added, so the group is switched off and on to
    // run its enabling step with the new colour.
    group->SetEnabled(false);
    group->SetEnabled(true);
    for (const auto& g : {own, child, hidden})
        EXPECT_EQ(g->color, (engine::Color{0, 1, 0, 1})) << g->gameObject()->Name();

    const engine::Color red{1, 0, 0, 1};
    // SetColor paints the graphics but leaves m_Color alone; the re-enabling further down relies
    // on that difference.
    group->SetColor(red);
    EXPECT_EQ(group->children().size(), 3u) << "its own, a child's and an inactive one's";
    EXPECT_EQ(hidden->color, red);
    // Reaches buttons and toggles alike, on the inactive object too, and stores the value in
    // m_interactable for the next enabling.
    group->SetInteractable(false);
    EXPECT_FALSE(button->interactable);
    EXPECT_FALSE(hidden_toggle->interactable);

    // Deactivating and activating the object runs the same enabling step as SetEnabled: it paints
    // m_Color again, green here, and applies the stored m_interactable, which is still false.
    group_obj->SetActive(false);
    group_obj->SetActive(true);
    EXPECT_EQ(child->color, (engine::Color{0, 1, 0, 1})) << "back to m_Color, not the last SetColor";
    EXPECT_FALSE(button->interactable) << "SetInteractable is what the next enabling applies";
    EXPECT_FALSE(group->m_interactable);
}

// ---- ShowTips ----

TEST_F(InteractionWidgetsTest, TipsChangeEveryIntervalUntilDisabled) {
    // A fixed seed makes the draws repeatable, so the check for more than one distinct tip cannot
    // fail by chance on some runs.
    script::SharedRandom::Seed(7);
    auto text_obj = MakeRect("Tip", canvas_->transform(), {0, 0, 300, 40});
    auto text = text_obj->AddComponent<engine::ui::Text>();
    auto tips = text_obj->AddComponent<ShowTips>();
    tips->m_text = text;
    tips->m_tips = {"a", "b", "c"};
    tips->interval = 1;
    Frame(0.25f);  // its first frame shows a tip
    EXPECT_THAT(text->text, ::testing::AnyOf("a", "b", "c"));
    std::vector<std::string> seen;
    for (int second = 0; second < 12; ++second) {
        // Blanking the text shows that a tip was written even when the same one is drawn twice in
        // a row.
        text->text = "";
        // The steps 0.5 + 0.25 + 0.25 add up to exactly 1 in binary, so the last frame lands on
        // the interval and the check before it sees 0.75 s.
        Frame(0.5f);
        Frame(0.25f);
        EXPECT_EQ(text->text, "") << "not before the interval";
        Frame(0.25f);
        seen.push_back(text->text);
    }
    for (const std::string& s : seen) EXPECT_THAT(s, ::testing::AnyOf("a", "b", "c"));
    EXPECT_GT(std::set<std::string>(seen.begin(), seen.end()).size(), 1u) << "drawn, not fixed";

    text_obj->SetActive(false);
    // Activating the object again does not restart the cycle: eight frames of 0.5 s make 4 s, four
    // intervals, and the text stays blank.
    text_obj->SetActive(true);
    text->text = "";
    for (int i = 0; i < 8; ++i) Frame(0.5f);
    EXPECT_EQ(text->text, "") << "disabling ends the cycle";
}

TEST_F(InteractionWidgetsTest, TipsWithoutEntriesStartNothing) {
    auto text_obj = MakeRect("Tip", canvas_->transform(), {0, 0, 300, 40});
    // m_tips is left empty. No task may start then, as there would be no entry to draw from.
    auto tips = text_obj->AddComponent<ShowTips>();
    tips->m_text = text_obj->AddComponent<engine::ui::Text>();
    Frame();
    EXPECT_EQ(tips->RunningTaskCount(), 0u);
}

// ---- ShowRectVal ----

TEST_F(InteractionWidgetsTest, TheRectangleMirrorFollowsItsTransformEveryFrame) {
    engine::Screen::SetResolution(800, 600);
    auto obj = MakeRect("Probe", canvas_->transform(), {10, 20, 30, 40});
    auto probe = obj->AddComponent<ShowRectVal>();
    Frame();
    // A reference to the live transform, so the comparisons after the move read its new values and
    // not a copy from before.
    const engine::RectTransform& r = *obj->rectTransform();
    EXPECT_EQ(probe->sizeDelta, (engine::Vector2{30, 40}));
    EXPECT_EQ(probe->position, r.position());
    EXPECT_EQ(probe->screen_size, (engine::Vector2{800, 600}));
    // The mirror is refreshed by the frame and not by the setter, so a Frame has to come before
    // the fields are compared again.
    obj->rectTransform()->SetAnchoredPosition({50, 60});
    Frame();
    EXPECT_EQ(probe->localPosition, r.localPosition());
    EXPECT_EQ(probe->offsetMin, r.offsetMin());
    EXPECT_EQ(probe->offsetMax, r.offsetMax());
    EXPECT_EQ(probe->rect, r.rect());
}

// ---- CheckNameLengthScript ----

struct NameCase {
    const char* what;
    SplitType mode;
    // The greatest weight a name may have, not a number of characters: one character can weigh 2,
    // depending on the mode.
    int limit;
    std::string text;
    std::string kept;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NameCase; failures then print the label and not the raw fields.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.what;
}

class NameLengthTest : public ::testing::TestWithParam<NameCase> {};

// Ten letters weigh 10 and a CJK character weighs 2, so both constants together weigh 20. A limit
// of 16 keeps the letters and three characters: 10 + 3 x 2.
const std::string kLetters10 = "abcdefghij";
const std::string kCjk5 = "一二三四五";

INSTANTIATE_TEST_SUITE_P(
    Modes, NameLengthTest,
    ::testing::Values(
        NameCase{"UTF8: letters and 3 CJK make 16", SplitType::UTF8, 16, kLetters10 + kCjk5,
                 kLetters10 + "一二三"},
        NameCase{"ASCII: the same", SplitType::ASCII, 16, kLetters10 + kCjk5, kLetters10 + "一二三"},
        NameCase{"GB counts as the UTF-8 default encoding does", SplitType::GB, 16, kLetters10 + kCjk5,
                 kLetters10 + "一二三"},
        NameCase{"16 letters fit exactly", SplitType::UTF8, 16, "abcdefghijklmnop", "abcdefghijklmnop"},
        NameCase{"the 17th letter goes", SplitType::UTF8, 16, "abcdefghijklmnopq", "abcdefghijklmnop"},
        NameCase{"8 CJK fit", SplitType::UTF8, 16, "一二三四五六七八九", "一二三四五六七八"},
        NameCase{"ASCII counts '?' as 2", SplitType::ASCII, 4, "a??b", "a?"},
        NameCase{"UTF8 counts '?' as 1", SplitType::UTF8, 4, "a??b", "a??b"},
        NameCase{"Unicode counts Latin-1 letters as 1", SplitType::Unicode, 4, "éééé", "éééé"},
        NameCase{"UTF8 counts them as 2", SplitType::UTF8, 4, "éééé", "éé"},
        NameCase{"an unknown mode clears the name", static_cast<SplitType>(7), 16, "abc", ""},
        NameCase{"a pair the weight would cut is dropped whole", SplitType::UTF8, 4, "ab\U0001F600", "ab"},
        NameCase{"a pair that fits is kept", SplitType::UTF8, 4, "\U0001F600cd", "\U0001F600"},
        NameCase{"an empty name", SplitType::ASCII, 16, "", ""}),
    [](const auto& info) { return std::to_string(info.index); });

// A start whose weight equals the limit is kept; the first character that would pass the limit
// ends the name.
TEST_P(NameLengthTest, KeepsTheLongestStartWithinTheLimit) {
    const NameCase& c = GetParam();
    EXPECT_EQ(CheckNameLengthScript::SplitName(c.text, c.limit, c.mode), c.kept) << c.what;
}

TEST_F(InteractionWidgetsTest, CheckSetsTheFieldsTextThroughItsSetter) {
    auto field_obj = MakeImage("Name", canvas_->transform(), {0, 0, 200, 40})->gameObject();
    auto field = field_obj->AddComponent<engine::ui::InputField>();
    auto check = field_obj->AddComponent<CheckNameLengthScript>();
    check->input = field;
    check->m_SplitType = SplitType::UTF8;
    std::vector<std::string> changes;
    field->onValueChanged.AddListener([&](const std::string& t) { changes.push_back(t); });
    field->SetText(kLetters10 + kCjk5);
    // Setting the long text has already sent a change notice, which must not be counted with those
    // caused by Check.
    changes.clear();
    // The limit is not set here, so the component's own default applies; the result holds as long
    // as it lets weight 16 through and stops 18.
    check->Check();
    EXPECT_EQ(field->text(), kLetters10 + "一二三");
    EXPECT_THAT(changes, ElementsAre(kLetters10 + "一二三"));
    // The name now fits, so Check arrives at the same text and the listener must not hear of it
    // again.
    check->Check();
    EXPECT_THAT(changes, ElementsAre(kLetters10 + "一二三")) << "unchanged: no second notice";
}

}  // namespace
}  // namespace hollin::views::widgets::testing
