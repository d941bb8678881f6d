// The raycast's draw list is kept between pointer events: every kind of change it depends on, made
// after the list was built and before the next raycast, must be seen by that raycast, whether it goes
// through a setter (the scene's version) or writes a component's plain data.

#include <functional>
#include <string>

#include "engine/scene/scene_document.h"
#include "engine/ui/event_system.h"
#include "engine/ui/mask.h"
#include "engine/ui/selectable.h"
#include "ui_fixture.h"

namespace hollin::engine::ui {
namespace {

using testing::UiTest;

// Lies at the centre of the 100 by 100 area where A and B both start, so each geometric case works
// by taking B's area, or its mask's, away from this point.
constexpr Vector2 kPoint{50, 50};

class DrawListCacheTest : public UiTest {
  public:  // the case table's changes reach in
    /// Two canvases: Lower (order 0) holding A, Upper (order 1) holding B over the same point.
    void Build() {
        // B wins at the start through its canvas's higher order, not through the order of
        // creation.
        lower_ = MakeCanvas("Lower", 0);
        upper_ = MakeCanvas("Upper", 1);
        a_ = MakeImage("A", lower_->transform(), {0, 0, 100, 100});
        b_ = MakeImage("B", upper_->transform(), {0, 0, 100, 100});
        Frame();
    }
    std::string Hit() const {
        // Asks for the target directly and sends no pointer event, so checking it clicks nothing.
        // A null result becomes "none", which matches neither "A" nor "B" and fails the comparison
        // readably.
        Ref<SceneObject> hit = EventSystem::RaycastTarget(kPoint);
        return hit ? hit->Name() : "none";
    }

    Ref<SceneObject> lower_, upper_;
    Ref<Image> a_, b_;
};

TEST_F(DrawListCacheTest, EveryChangeBetweenTwoRaycastsIsSeen) {
    struct Case {
        const char* what;
        // The lambdas take `auto&`, which makes the fixture's type dependent. That is why their
        // calls to member templates need the `template` keyword.
        std::function<void(DrawListCacheTest&)> change;
        const char* expected;
    };
    const Case cases[] = {
        {"deactivating the top object", [](auto& t) { t.b_->gameObject()->SetActive(false); }, "A"},
        {"disabling the top graphic", [](auto& t) { t.b_->SetEnabled(false); }, "A"},
        {"its raycastTarget switched off", [](auto& t) { t.b_->raycastTarget = false; }, "A"},
        {"a canvas group whose blocksRaycasts is switched off afterwards",
         [](auto& t) {
             // Adding the group is itself a change, so the extra Hit() in between makes a raycast
             // with the group already present. The write to blocksRaycasts is then the only change
             // left for the final raycast to notice.
             auto g = t.upper_->template AddComponent<CanvasGroup>();
             EXPECT_EQ(t.Hit(), "B");
             g->blocksRaycasts = false;
         },
         "A"},
        {"the lower canvas's order written past the upper's",
         [](auto& t) { t.lower_->template GetComponent<Canvas>()->sortingOrder = 5; }, "A"},
        {"the upper canvas's raycaster disabled",
         [](auto& t) { t.upper_->template GetComponent<GraphicRaycaster>()->SetEnabled(false); }, "A"},
        {"the top graphic moved away",
         [](auto& t) {
             t.b_->gameObject()->rectTransform()->SetAnchoredPosition({300, 300});
         },
         "A"},
        {"the top graphic shrunk",
         [](auto& t) {
             t.b_->gameObject()->rectTransform()->SetSizeDelta({10, 10});
         },
         "A"},
        {"the top graphic scaled down",
         [](auto& t) {
             // Only the scale changes here: 100 units at 0.1 cover 10, which no longer reaches 50,
             // while the rect's own size stays as it was.
             t.b_->transform()->SetLocalScale({0.1f, 0.1f, 1});
         },
         "A"},
        {"the top graphic moved under the lower canvas, before A",
         [](auto& t) {
             t.b_->transform()->SetParent(t.lower_->transform(), false);
             // As first sibling B is drawn before A, so A ends on top. If B came after A it would
             // still be hit, and a stale list would give the same answer as a fresh one.
             t.b_->transform()->SetAsFirstSibling();
         },
         "A"},
        {"the top object destroyed", [](auto& t) { DestroyImmediate(Ref<Object>(t.b_->gameObject())); }, "A"},
        {"a new graphic on top",
         [](auto& t) {
             t.MakeImage("C", t.upper_->transform(), {0, 0, 100, 100});
         },
         "C"},
        {"a mask above the top graphic that leaves the point outside",
         [](auto& t) {
             // The holder spans 60 to 100 on both axes, so the point at 50 is outside its mask.
             // Reparenting with `true` keeps B in place over the point, leaving the mask as the
             // only reason to miss it.
             auto holder = t.MakeImage("Holder", t.upper_->transform(), {60, 60, 40, 40});
             holder->raycastTarget = false;
             holder->gameObject()->template AddComponent<RectMask2D>();
             t.b_->transform()->SetParent(holder->transform(), true);
         },
         "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World::Reset();
        UiSystem::Reset();
        Build();
        // Also makes the raycast that the change must outdate. No Frame() runs between the change
        // and the next Hit(), so a refresh done once per frame could not hide a stale list.
        ASSERT_EQ(Hit(), "B");
        c.change(*this);
        EXPECT_EQ(Hit(), c.expected);
    }
}

TEST_F(DrawListCacheTest, AHandlersChangeIsSeenByTheNextEventOfTheSameFrame) {
    Build();
    auto button = b_->gameObject()->AddComponent<Button>();
    auto lower_button = a_->gameObject()->AddComponent<Button>();
    int lower_clicks = 0;
    button->onClick.AddListener([this] { b_->gameObject()->SetActive(false); });
    lower_button->onClick.AddListener([&] { ++lower_clicks; });
    // Both clicks are sent before the single Frame() below. The first reaches B, whose handler
    // deactivates it; the second must then find A, giving one lower click.
    Down(kPoint.x, kPoint.y);
    Up(kPoint.x, kPoint.y);
    Down(kPoint.x, kPoint.y);
    Up(kPoint.x, kPoint.y);
    Frame();
    EXPECT_FALSE(b_->gameObject()->activeSelf());
    EXPECT_EQ(lower_clicks, 1) << "the second click of the frame went to what lay below";
}

}  // namespace
}  // namespace hollin::engine::ui
