// Pointer events reach the top-most raycast target in drawing order, through nested canvases,
// sorting orders, masks and canvas groups; clicks, drags, enter and exit follow the pointer.

#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/mask.h"
#include "engine/ui/selectable.h"
#include "ui_fixture.h"

namespace hollin::engine::ui {
namespace {

using testing::UiTest;

class EventRoutingTest : public UiTest {
  protected:
    /// Records the events an EventTrigger on `o` receives, as "name:Event".
    void Record(SceneObject& o) {
        // Reuses a trigger already on the object. Recording the same object twice would add a
        // second set of listeners and log each event twice.
        auto t = o.GetComponent<EventTrigger>();
        if (!t) t = o.AddComponent<EventTrigger>();
        // Copied into the listeners, so log entries keep the name the object had when Record ran.
        const std::string name = o.Name();
        for (auto [type, label] :
             std::vector<std::pair<EventTriggerType, const char*>>{{EventTriggerType::PointerEnter, "Enter"},
                                                                   {EventTriggerType::PointerExit, "Exit"},
                                                                   {EventTriggerType::PointerDown, "Down"},
                                                                   {EventTriggerType::PointerUp, "Up"},
                                                                   {EventTriggerType::PointerClick, "Click"},
                                                                   {EventTriggerType::BeginDrag, "BeginDrag"},
                                                                   {EventTriggerType::Drag, "Drag"},
                                                                   {EventTriggerType::EndDrag, "EndDrag"},
                                                                   {EventTriggerType::Scroll, "Scroll"}}) {
            // A structured binding cannot be captured by a lambda before C++20, so the label goes
            // through an ordinary local string.
            std::string l = label;
            t->AddEntry(type).AddListener(
                [this, name, l](PointerEventData&) { log.push_back(name + ":" + l); });
        }
    }
    // Shared by all recorded objects, so it shows the order of events across them, not just per
    // object. Listeners reach it through `this`; tests clear it to compare one step at a time.
    std::vector<std::string> log;
};

TEST_F(EventRoutingTest, TheTopMostTargetInDrawingOrderReceivesThePress) {
    struct Case {
        const char* what;
        int order_a, order_b;  // sorting orders of two root canvases (A made first)
        bool nested_override;  // a nested canvas inside A, overriding with order 100
        const char* expected;
    };
    const Case cases[] = {
        {"later canvas of equal order draws on top", 0, 0, false, "B"},
        {"higher order draws on top", 5, 0, false, "A"},
        {"lower order loses although made later", 5, 1, false, "A"},
        {"a nested canvas overriding sorting rises above both", 0, 10, true, "Nested"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty world, so canvases of an earlier case cannot take the
        // press. The log lives in the fixture and has to be cleared separately.
        World::Reset();
        UiSystem::Reset();
        log.clear();
        auto a = MakeCanvas("CanvasA", c.order_a);
        auto b = MakeCanvas("CanvasB", c.order_b);
        auto img_a = MakeImage("A", a->transform(), {100, 100, 200, 200});
        // A spans 100 to 300 and B 150 to 350, so the press at (200, 200) lies in both and only
        // drawing order decides. The nested image, offset by 50 inside A and 60 wide, spans 150 to
        // 210 when its canvas fills A, and holds the point too.
        auto img_b = MakeImage("B", b->transform(), {150, 150, 200, 200});
        Record(*img_a->gameObject());
        Record(*img_b->gameObject());
        if (c.nested_override) {
            auto nested = MakeCanvas("NestedCanvas", 100, true, img_a->transform());
            auto n = MakeImage("Nested", nested->transform(), {50, 50, 60, 60});
            Record(*n->gameObject());
        }
        Frame();
        Down(200, 200);
        Frame();
        // Stops the test before `back()` is called on an empty vector, which would be undefined
        // behaviour.
        ASSERT_FALSE(log.empty());
        // Looks at the last entry only, because the press may be preceded by an Enter.
        EXPECT_EQ(log.back(), std::string(c.expected) + ":Down");
    }
}

TEST_F(EventRoutingTest, NestedCanvasWithoutItsOwnRaycasterIsNotHit) {
    auto root = MakeCanvas("Root");
    auto below = MakeImage("Below", root->transform(), {0, 0, 400, 400});
    Record(*below->gameObject());
    // Built by hand because MakeCanvas also adds a GraphicRaycaster, the very component this
    // canvas must lack at first.
    auto nested = SceneObject::Create("Nested", TransformKind::Rect);
    nested->transform()->SetParent(root->transform(), false);
    Stretch(*nested->rectTransform());
    auto canvas = nested->AddComponent<Canvas>();
    canvas->overrideSorting = true;
    // Order 50 puts Above over Below in drawing order, so the missing raycaster is the only thing
    // that lets the first click through.
    canvas->sortingOrder = 50;
    auto above = MakeImage("Above", nested->transform(), {0, 0, 400, 400});
    Record(*above->gameObject());
    Frame();
    Click(10, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"Below:Enter", "Below:Down", "Below:Up", "Below:Click"}));
    log.clear();
    nested->AddComponent<GraphicRaycaster>();
    Frame();
    Click(12, 12);
    // The pointer was still over Below after the first click. Below is a sibling branch and not an
    // ancestor of Above, so it gets an Exit before Above's Enter.
    EXPECT_EQ(log, (std::vector<std::string>{"Below:Exit", "Above:Enter", "Above:Down", "Above:Up",
                                             "Above:Click"}));
}

TEST_F(EventRoutingTest, EnterAndExitFollowThePointerAcrossParentAndChild) {
    auto canvas = MakeCanvas("Canvas");
    auto parent = MakeImage("Parent", canvas->transform(), {100, 100, 300, 300});
    // Positions are relative to the parent: the child spans 110 to 160 on screen, inside the
    // parent's 100 to 400. So (300, 300) hits the parent alone, (120, 120) both and (10, 10)
    // neither.
    auto child = MakeImage("Child", parent->transform(), {10, 10, 50, 50});
    Record(*parent->gameObject());
    Record(*child->gameObject());
    Frame();
    Move(300, 300);  // over the parent only
    Frame();
    Move(120, 120);  // into the child, still inside the parent
    Frame();
    Move(10, 10);  // out of both
    Frame();
    // Moving into the child gives no Parent:Exit, since the pointer is still within the parent's
    // hierarchy. On leaving both, the child exits before its parent.
    EXPECT_EQ(log, (std::vector<std::string>{"Parent:Enter", "Child:Enter", "Child:Exit", "Parent:Exit"}));
}

TEST_F(EventRoutingTest, AMoveWithinTheDragThresholdStillClicksAndALongerOneDrags) {
    auto canvas = MakeCanvas("Canvas");
    auto img = MakeImage("Target", canvas->transform(), {0, 0, 500, 500});
    Record(*img->gameObject());
    EventSystem::SetPixelDragThreshold(10);
    Frame();
    Down(100, 100);
    Frame();
    Move(106, 106);  // 8.5 px: under the threshold
    Up(106, 106);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"Target:Enter", "Target:Down", "Target:Up", "Target:Click"}));

    log.clear();
    Down(100, 100);
    Frame();
    // 15 px from the press exceeds the threshold of 10, so this one move gives both BeginDrag and
    // the first Drag; the move to 130 gives the second.
    Move(100, 115);
    Frame();
    Move(100, 130);
    Up(100, 130);
    Frame();
    // There is no new Enter, as the pointer never left the target after the first click. The
    // release gives Up and Click before EndDrag.
    EXPECT_EQ(log, (std::vector<std::string>{"Target:Down", "Target:BeginDrag", "Target:Drag", "Target:Drag",
                                             "Target:Up", "Target:Click", "Target:EndDrag"}))
        << "one object handling both the press and the drag keeps the click";
}

TEST_F(EventRoutingTest, ADragTakenByAParentCancelsTheChildsClick) {
    auto canvas = MakeCanvas("Canvas");
    auto list = MakeImage("List", canvas->transform(), {0, 0, 500, 500});
    // Set up without Record, which would also register for press, click and the rest; this trigger
    // has entries for dragging alone.
    auto drag_only = list->gameObject()->AddComponent<EventTrigger>();
    drag_only->AddEntry(EventTriggerType::BeginDrag).AddListener([this](PointerEventData&) {
        log.push_back("List:BeginDrag");
    });
    // Registers for Drag without logging, so the exact comparison at the end stays at a single
    // entry however many Drag events arrive.
    drag_only->AddEntry(EventTriggerType::Drag).AddListener([](PointerEventData&) {});
    auto button_img = MakeImage("Button", list->transform(), {100, 100, 100, 40});
    auto button = button_img->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Frame();
    // A plain click without movement first shows that the button works, so the unchanged count
    // after the drag means that click was cancelled.
    Click(150, 120);
    EXPECT_EQ(clicks, 1);
    Down(150, 120);
    Frame();
    // Ends at y 160, past the button's span of 100 to 140 but still on the list.
    Move(150, 160);
    Up(150, 160);
    Frame();
    EXPECT_EQ(clicks, 1) << "the drag went to the list: no click";
    EXPECT_EQ(log, (std::vector<std::string>{"List:BeginDrag"}));
}

TEST_F(EventRoutingTest, CanvasGroupsSwitchInteractionAndRaycasts) {
    auto canvas = MakeCanvas("Canvas");
    // Fills the area behind the panel and records, so any event that gets past the button shows up
    // in the log.
    auto back = MakeImage("Back", canvas->transform(), {0, 0, 600, 600});
    Record(*back->gameObject());
    // A bare rect with no graphic: it carries the group but is no raycast target itself.
    auto panel = MakeRect("Panel", canvas->transform(), {0, 0, 600, 600});
    auto group = panel->AddComponent<CanvasGroup>();
    auto img = MakeImage("Front", panel->transform(), {100, 100, 100, 100});
    auto button = img->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Frame();

    group->interactable = false;
    // Asked right after the write with no Frame() in between, so the button has to take the
    // group's current value into account.
    EXPECT_FALSE(button->IsInteractable());
    Click(150, 150);
    EXPECT_EQ(clicks, 0) << "a non-interactable group stops the click";
    EXPECT_TRUE(log.empty()) << "but the button still blocks what is behind it";

    // Restored first, so the missing click below can only come from blocksRaycasts.
    group->interactable = true;
    group->blocksRaycasts = false;
    Click(150, 150);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"Back:Enter", "Back:Down", "Back:Up", "Back:Click"}))
        << "raycasts pass through a group that does not block them";

    log.clear();
    auto inner = img->gameObject()->AddComponent<CanvasGroup>();
    // Cuts the front image off from the panel's group, which still has blocksRaycasts off. The
    // inner group's own setting now decides, the image is hit again, and the count goes from 0 to
    // 1.
    inner->ignoreParentGroups = true;
    Click(150, 150);
    EXPECT_EQ(clicks, 1) << "a group that ignores its parents blocks again";
}

TEST_F(EventRoutingTest, MasksHideTargetsOutsideThem) {
    auto canvas = MakeCanvas("Canvas");
    auto back = MakeImage("Back", canvas->transform(), {0, 0, 800, 800});
    Record(*back->gameObject());
    auto viewport = MakeImage("Viewport", canvas->transform(), {100, 100, 100, 100});
    // The viewport only masks; with its own raycasts off, events can go to Item or Back alone.
    viewport->raycastTarget = false;
    viewport->gameObject()->AddComponent<Mask>();
    // Item spans x 100 to 400 but the mask ends at 200. At (150, 120) both contain the point; at
    // (350, 120) only the item does, so the click falls to Back.
    auto inside = MakeImage("Item", viewport->transform(), {0, 0, 300, 50});
    Record(*inside->gameObject());
    Frame();
    Click(150, 120);  // inside the mask
    Click(350, 120);  // on the item, but outside the mask
    EXPECT_EQ(log, (std::vector<std::string>{"Item:Enter", "Item:Down", "Item:Up", "Item:Click", "Item:Exit",
                                             "Back:Enter", "Back:Down", "Back:Up", "Back:Click"}));
}

TEST_F(EventRoutingTest, AFailingCallbackIsLoggedWithItsObjectAndTheOthersRun) {
    auto canvas = MakeCanvas("Canvas");
    auto img = MakeImage("OkButton", canvas->transform(), {0, 0, 100, 100});
    auto button = img->gameObject()->AddComponent<Button>();
    std::vector<int> ran;
    button->onClick.AddListener([&] { ran.push_back(1); });
    button->onClick.AddListener([&] {
        // Recorded before the throw, so the 2 in the expected list proves this listener ran, and
        // the 3 proves the exception did not stop the next one.
        ran.push_back(2);
        throw std::runtime_error("boom");
    });
    button->onClick.AddListener([&] { ran.push_back(3); });
    // Has to exist before the click, since the message is logged while the callbacks run.
    LogCapture logs;
    Frame();
    Click(50, 50);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(logs.Contains("UI callback onClick on 'OkButton' failed: boom"));
}

TEST_F(EventRoutingTest, ScrollGoesToTheNearestScrollHandler) {
    auto canvas = MakeCanvas("Canvas");
    auto outer = MakeImage("Outer", canvas->transform(), {0, 0, 400, 400});
    Record(*outer->gameObject());
    // Deliberately not recorded: it is the top target at (20, 20) but has no scroll handler, so
    // the event must climb to its parent.
    auto inner = MakeImage("Inner", outer->transform(), {10, 10, 50, 50});
    Frame();
    InputEvent e;
    e.kind = InputEvent::Kind::Scroll;
    e.position = {20, 20};
    e.scroll = {0, 1};
    Input::Queue(e);
    Frame();
    // No Move was sent, so the scroll event's own position is what brings the pointer over Outer
    // and causes the Enter.
    EXPECT_EQ(log, (std::vector<std::string>{"Outer:Enter", "Outer:Scroll"}));
    // Read after the Frame() that handled the event, so the delta must still be available then.
    EXPECT_EQ(Input::mouseScrollDelta(), (Vector2{0, 1}));
}

}  // namespace
}  // namespace hollin::engine::ui
