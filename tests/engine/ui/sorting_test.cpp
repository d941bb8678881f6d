// Sorting layers rank canvases and renderers before their orders do.

#include "engine/spatial/renderer.h"
#include "engine/ui/draw_list.h"
#include "ui_fixture.h"

namespace hollin::engine::ui {
namespace {

using testing::UiTest;

TEST_F(UiTest, ALaterSortingLayerDrawsAboveAnyOrderOfAnEarlierOne) {
    // The first added layer gets id 1, next after Default's 0, so the test counts on starting with
    // no other layer registered.
    EXPECT_EQ(SortingLayers::Add("Top"), 1);
    EXPECT_EQ(SortingLayers::Add("Top"), 1) << "an existing name keeps its id";
    EXPECT_EQ(SortingLayers::ValueOfName("Top"), 1);
    EXPECT_EQ(SortingLayers::ValueOfName("Nowhere"), 0) << "unknown names rank as Default";

    // Both images cover the same square, so a ray at (10, 10) meets them both and ranking alone
    // decides. By order HighDefault would win, 100 against -100, but layers are compared first and
    // Top's 1 beats Default's 0.
    auto high_default = MakeCanvas("HighDefault", 100);
    auto low_top = MakeCanvas("LowTop", -100);
    low_top->GetComponent<Canvas>()->sortingLayerName = "Top";
    MakeImage("UnderDespiteOrder", high_default->transform(), {0, 0, 50, 50});
    MakeImage("Above", low_top->transform(), {0, 0, 50, 50});
    Frame();
    EXPECT_EQ(EventSystem::RaycastTarget({10, 10})->Name(), "Above");
    // The list runs from back to front, so the raycast's winner must be its last entry.
    const auto list = BuildDrawList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.back().graphic->gameObject()->Name(), "Above");
}

TEST_F(UiTest, RenderersKeepALayerNameAndAClampedOrder) {
    auto o = SceneObject::Create("Particles");
    auto r = o->AddComponent<ParticleSystemRenderer>();
    EXPECT_EQ(r->sortingLayerName(), "Default");
    r->SetSortingLayerName("Missing");
    EXPECT_EQ(r->sortingLayerName(), "Default") << "an unknown layer falls back to Default";
    const int top = SortingLayers::Add("Effects");
    r->SetSortingLayerID(top);
    EXPECT_EQ(r->sortingLayerName(), "Effects");
    EXPECT_EQ(r->sortingLayerID(), top);
    // A new renderer's order is 0, so this gives exactly 305, while 1 << 20 is 1048576, past the
    // upper limit, and is cut to it.
    r->SetSortingOrder(r->sortingOrder() + 305);
    EXPECT_EQ(r->sortingOrder(), 305);
    r->SetSortingOrder(1 << 20);
    EXPECT_EQ(r->sortingOrder(), Renderer::kMaxOrder);
    EXPECT_TRUE(o->GetComponent<Renderer>()) << "found as a renderer, whatever its kind";
}

}  // namespace
}  // namespace hollin::engine::ui
