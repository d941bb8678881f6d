// Sorting depth: a panel's canvas and the renderers beneath it follow the panel's order, nested depths
// keep their relative orders, and placed objects are re-based onto their nearest depth.

#include "views/ui_depth.h"
#include "engine/scene/scene_document.h"
#include "engine/spatial/renderer.h"
#include "ui_host_fixture.h"

namespace hollin::views::testing {
namespace {

using engine::ParticleSystemRenderer;
using engine::Ref;
using engine::SceneObject;

// Checks how sorting orders spread from a depth to the canvas, renderers and nested depths below
// it. Two routes are driven: AddDepth gives a panel a base order whose effects are read after
// Frame() has run, while SetOrderToParent re-bases a placed object and is read straight after the
// call. The expected numbers are sums of a base and a relative order, so a wrong result shows
// which level was added twice or left out. The objects hang below the shared canvas_, which SetUp
// creates afresh for each test.
class UIDepthTest : public UiHostTest {
  protected:
    /// A child of `parent` (or a root) with a rectangle.
    static Ref<SceneObject> Child(const std::string& name, SceneObject* parent) {
        // A null parent yields a template root, meant to be copied with Instantiate, while a given
        // parent yields a live object attached to it.
        Ref<SceneObject> o = parent ? SceneObject::Create(name, engine::TransformKind::Rect)
                                    : SceneObject::CreateTemplate(name, engine::TransformKind::Rect);
        if (parent) o->transform()->SetParent(parent->transform(), false);
        return o;
    }
    // The object must carry a renderer, because the component is dereferenced unchecked; DepthOf
    // needs a UIDepth in the same way.
    static int OrderOf(const SceneObject& o) { return o.GetComponent<engine::Renderer>()->sortingOrder(); }
    static int DepthOf(const SceneObject& o) { return o.GetComponent<UIDepth>()->order; }

    /// Builds a panel template ("Panel": particles at 5; "Nested" with a depth of 10 holding particles
    /// at 2) and puts a copy of it under a canvas.
    Ref<SceneObject> PanelCopy() {
        Ref<SceneObject> tmpl = Child("Panel", nullptr);
        // Children of the template are built with CreateTemplate rather than Child(), which would
        // create live objects once it is given a parent.
        Ref<SceneObject> fx = SceneObject::CreateTemplate("Fx", engine::TransformKind::Rect);
        fx->transform()->SetParent(tmpl->transform(), false);
        fx->AddComponent<ParticleSystemRenderer>()->SetSortingOrder(5);
        Ref<SceneObject> nested = SceneObject::CreateTemplate("Nested", engine::TransformKind::Rect);
        nested->transform()->SetParent(tmpl->transform(), false);
        // This order is relative to the panel: under a base of 300 it becomes 310, and Inner's 2
        // then becomes 312.
        nested->AddComponent<UIDepth>()->order = 10;
        Ref<SceneObject> inner = SceneObject::CreateTemplate("Inner", engine::TransformKind::Rect);
        inner->transform()->SetParent(nested->transform(), false);
        inner->AddComponent<ParticleSystemRenderer>()->SetSortingOrder(2);
        return engine::Instantiate(*tmpl, canvas_->transform());
    }

    void SetUp() override {
        UiHostTest::SetUp();
        canvas_ = MakeCanvas("Canvas");
    }

    Ref<SceneObject> canvas_;
};

TEST_F(UIDepthTest, ABaseOrdersItsCanvasItsRenderersAndItsNestedDepths) {
    Ref<SceneObject> panel = PanelCopy();
    SceneObject& fx = *panel->transform()->Find("Fx")->gameObject();
    SceneObject& nested = *panel->transform()->Find("Nested")->gameObject();
    SceneObject& inner = *panel->transform()->Find("Nested/Inner")->gameObject();
    UIDepth::AddDepth(panel.get(), 300);
    // Two frames, because the panel's depth first re-bases the nested one, and the nested depth
    // then moves its own renderers in its own step.
    Frame();
    Frame();
    auto canvas = panel->GetComponent<engine::ui::Canvas>();
    ASSERT_TRUE(canvas) << "the depth made its object a canvas";
    EXPECT_TRUE(panel->GetComponent<engine::ui::GraphicRaycaster>()) << "that still receives pointer input";
    EXPECT_EQ(canvas->sortingOrder, 300);
    EXPECT_TRUE(canvas->overrideSorting);
    EXPECT_EQ(canvas->sortingLayerName, "Default");
    EXPECT_EQ(OrderOf(fx), 305);
    EXPECT_EQ(fx.GetComponent<engine::Renderer>()->sortingLayerName(), "Default");
    EXPECT_EQ(DepthOf(nested), 310);
    EXPECT_EQ(nested.GetComponent<engine::ui::Canvas>()->sortingOrder, 310);
    EXPECT_EQ(OrderOf(inner), 312) << "shifted by the nested depth only, from its own old order";

    // The base moves down: everything follows, nested orders through the nested depth's own step.
    UIDepth::AddDepth(panel.get(), 200);
    Frame();
    // The canvas handle dates from the first AddDepth, so this also requires the second call to
    // keep that component instead of replacing it.
    EXPECT_EQ(canvas->sortingOrder, 200);
    EXPECT_EQ(OrderOf(fx), 205);
    Frame();
    EXPECT_EQ(DepthOf(nested), 210);
    EXPECT_EQ(OrderOf(inner), 212);

    // Any number of changes keeps renderer orders consistent.
    for (int order : {0, 700, 100}) {
        // Only the end state is checked after this loop. With a final base of 100, Fx must be 100
        // + 5 and Inner 100 + 10 + 2; a shift added onto an already shifted order would leave a
        // remainder from 700 or the earlier bases.
        UIDepth::AddDepth(panel.get(), order);
        Frame();
        Frame();
    }
    EXPECT_EQ(OrderOf(fx), 105);
    EXPECT_EQ(OrderOf(inner), 112);
}

TEST_F(UIDepthTest, PlacedObjectsAreReBasedOntoTheirNearestDepth) {
    Ref<SceneObject> panel = Child("Panel", canvas_.get());
    UIDepth::AddDepth(panel.get(), 200);
    Frame();

    // An effect without a depth: its renderers outside nested depths take the order as it is.
    const auto tmpl = engine::BuildTemplate(engine::ParseDocument(R"({
      "name": "Effect", "rect": {},
      "components": [{"type": "ParticleSystemRenderer", "fields": {"sortingOrder": 7}}],
      "children": [
        {"name": "Deep", "rect": {},
         "components": [{"type": "ParticleSystemRenderer", "fields": {"sortingOrder": -40}}]},
        {"name": "Own", "rect": {}, "components": [{"type": "UIDepth", "fields": {"order": 3}}],
         "children": [{"name": "Owned", "rect": {},
                       "components": [{"type": "ParticleSystemRenderer", "fields": {"sortingOrder": 9}}]}]}
      ]})",
                                                                  "effect"));
    Ref<SceneObject> effect = engine::Instantiate(*tmpl, panel->transform());
    SceneObject& own = *effect->transform()->Find("Own")->gameObject();
    UIDepth::SetOrderToParent(effect->transform());
    // The renderer's own 7 is dropped, not added: the result is 200 rather than 207, and Deep's
    // -40 likewise gives 200 rather than 160. No frame runs in between, so the call itself must
    // write these orders.
    EXPECT_EQ(OrderOf(*effect), 200);
    EXPECT_EQ(OrderOf(*effect->transform()->Find("Deep")->gameObject()), 200);
    EXPECT_EQ(OrderOf(*effect->transform()->Find("Own/Owned")->gameObject()), 9)
        << "a nested depth's subtree is its own";
    EXPECT_EQ(DepthOf(own), 203) << "nested depths: the base plus their relative order";

    // Where no ancestor has a depth, an object's depth goes back to its relative order.
    own.transform()->SetParent(canvas_->transform(), false);
    UIDepth::SetOrderToParent(own.transform());
    EXPECT_EQ(DepthOf(own), 3);
}

TEST_F(UIDepthTest, ADepthNeverEnabledRecordsTheOrderItWasReBasedTo) {
    Ref<SceneObject> panel = Child("Panel", canvas_.get());
    UIDepth::AddDepth(panel.get(), 200);
    Frame();
    Ref<SceneObject> hidden = Child("Hidden", panel.get());
    // Deactivating comes before adding the depth; otherwise the component would be enabled at once
    // and record its order before the 4 is set.
    hidden->SetActive(false);
    auto depth = hidden->AddComponent<UIDepth>();
    depth->order = 4;
    // The base is found through the parent chain even though the object is inactive: 200 + 4 =
    // 204.
    UIDepth::SetOrderToParent(hidden->transform());
    EXPECT_EQ(depth->order, 204);
    EXPECT_FALSE(depth->is_actived);
    hidden->SetActive(true);
    EXPECT_TRUE(depth->is_actived);
    EXPECT_EQ(depth->_save_order, 204) << "its first enabling records the re-based order";
}

TEST_F(UIDepthTest, DepthsAndOrdersLoadFromTemplates) {
    const auto tmpl = engine::BuildTemplate(engine::ParseDocument(R"({
      "name": "Panel", "rect": {},
      "components": [{"type": "UIDepth", "fields": {"order": 12}}, {"type": "PanelOrder", "fields": {"order": 3}}]
    })",
                                                                  "panel"));
    EXPECT_EQ(tmpl->GetComponent<UIDepth>()->order, 12);
    EXPECT_EQ(tmpl->GetComponent<PanelOrder>()->order, 3);
    // No frame is run after copying, so the order must already be recorded by the time Instantiate
    // returns.
    Ref<SceneObject> copy = engine::Instantiate(*tmpl, canvas_->transform());
    EXPECT_EQ(copy->GetComponent<UIDepth>()->_save_order, 12) << "recorded when the copy was enabled";
}

}  // namespace
}  // namespace hollin::views::testing
