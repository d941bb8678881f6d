// The tab view and the scroll pager driven by injected pointer input: tab presses a frame later, the
// press rules of both detection modes, the pager's snapping thresholds, its glide and its marks.

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/scene/scene_document.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"
#include "ui_host_fixture.h"
#include "views/page_view.h"
#include "views/scroll_page.h"
#include "views/scroll_page_mark.h"

namespace hollin::views::testing {
namespace {

using engine::Ref;
using engine::SceneObject;

/// Three tabs 100 x 40 at x = 0, 110, 220 (bottom-left at y 600) and their pages.
constexpr const char* kTabs = R"json({
  "name": "Tabs", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [{"type": "PageView", "fields": {"m_index": 5, "m_Pages": [
    {"btn": {"$ref": "Tabs/tab0", "type": "Button"}, "page": {"$ref": "Tabs/page0"}},
    {"btn": {"$ref": "Tabs/tab1", "type": "Button"}, "page": {"$ref": "Tabs/page1"}},
    {"btn": {"$ref": "Tabs/tab2", "type": "Button"}, "page": {"$ref": "Tabs/page2"}}]}}],
  "children": [
    {"name": "tab0", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [0, 600], "sizeDelta": [100, 40]},
     "components": [{"type": "Image"}, {"type": "Button"}]},
    {"name": "tab1", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [110, 600], "sizeDelta": [100, 40]},
     "components": [{"type": "Image"}, {"type": "Button"}]},
    {"name": "tab2", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [220, 600], "sizeDelta": [100, 40]},
     "components": [{"type": "Image"}, {"type": "Button"}]},
    {"name": "page0", "rect": {"sizeDelta": [300, 300]}},
    {"name": "page1", "rect": {"sizeDelta": [300, 300]}},
    {"name": "page2", "rect": {"sizeDelta": [300, 300]}}
  ]})json";

class PageViewTest : public UiHostTest {
  protected:
    Ref<PageView> MakeTabs(bool use_button_handler = true) {
        root_ = MakeUiRoot();
        const Ref<SceneObject> tmpl = engine::BuildTemplate(engine::ParseDocument(kTabs, "tabs"));
        tmpl->GetComponent<PageView>()->m_UseButtonHandler = use_button_handler;
        tabs_ = engine::Instantiate(*tmpl, root_->transform());
        return tabs_->GetComponent<PageView>();
    }
    engine::ui::Button& Tab(int i) const {
        return *tabs_->transform()
                    ->Find("tab" + std::to_string(i))
                    ->gameObject()
                    ->GetComponent<engine::ui::Button>();
    }
    bool PageShown(int i) const {
        return tabs_->transform()->Find("page" + std::to_string(i))->gameObject()->activeSelf();
    }
    static void PressTab(int i) {
        Down(50 + 110.0f * static_cast<float>(i), 620);
        Up(50 + 110.0f * static_cast<float>(i), 620);
    }
    /// The tab that is current by the buttons and pages, or -1 when they disagree.
    int Shown() const {
        int shown = -1;
        for (int i = 0; i < 3; ++i) {
            const bool current = !Tab(i).interactable;
            if (current != PageShown(i)) return -1;
            if (current) {
                if (shown != -1) return -1;
                shown = i;
            }
        }
        return shown;
    }

    Ref<SceneObject> root_, tabs_;
};

TEST_F(PageViewTest, StartClampsTheTemplateIndexAndReportsIt) {
    Ref<PageView> view = MakeTabs();
    view->RegIndexCallback(Recorder("index"));
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"index(5)"}));  // at once, unclamped
    Frame();
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"index(2)"}));
    EXPECT_EQ(view->Index(), 2);
    EXPECT_EQ(Shown(), 2);

    view->SetIndex(-3);
    EXPECT_EQ(view->Index(), 0);
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"index(0)"}));

    // Writing the field switches nothing.
    view->m_index = 1;
    EXPECT_EQ(Shown(), 0);
}

TEST_F(PageViewTest, ATabPressSelectsItsPageOneFrameLater) {
    for (bool handler : {true, false}) {
        SCOPED_TRACE(handler ? "button handler" : "click listener");
        Ref<PageView> view = MakeTabs(handler);
        Frame();
        EXPECT_EQ(Shown(), 2);
        view->RegIndexCallback(Recorder("index"));
        TakeCalls();

        PressTab(0);
        Frame();
        EXPECT_EQ(view->Index(), 2);  // not in the frame of the press
        EXPECT_EQ(Shown(), 2);
        Frame();
        EXPECT_EQ(view->Index(), 0);
        EXPECT_EQ(Shown(), 0);
        EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"index(0)"}));

        // The current tab's button is not interactable: pressing it does nothing.
        PressTab(0);
        Frame();
        Frame();
        EXPECT_TRUE(TakeCalls().empty());

        // While switched off, presses do nothing; SetIndex still works.
        view->SetEnable(false);
        PressTab(1);
        Frame();
        Frame();
        EXPECT_EQ(Shown(), 0);
        view->SetIndex(1);
        EXPECT_EQ(Shown(), 1);
        view->SetEnable(true);
        engine::DestroyImmediate(Ref<engine::Object>(tabs_.get()));
        EXPECT_FALSE(view->callback());  // released with the view
        TakeCalls();
    }
}

TEST_F(PageViewTest, LeavingTheTabBeforeLettingGoCancelsThePress) {
    Ref<PageView> view = MakeTabs();
    Frame();
    Down(50, 620);
    Frame();
    Move(50, 300);  // off the tab: pointer exit
    Frame();
    Up(50, 300);
    Frame();
    Frame();
    EXPECT_EQ(view->Index(), 2);

    // The tab's audio source is prepared, not played.
    const Ref<engine::AudioSource> audio = Tab(0).gameObject()->GetComponent<engine::AudioSource>();
    ASSERT_TRUE(audio);
    EXPECT_FALSE(audio->playOnAwake);
    EXPECT_EQ(audio->reverbZoneMix, 0);
    EXPECT_EQ(audio->spatialBlend, 0.5f);
}

TEST_F(PageViewTest, ScriptsDriveTheTabs) {
    Ref<PageView> view = MakeTabs();
    Frame();
    lua().DoString(R"lua(
function drive(view)
local got = {}
view:RegIndexCallback(function(i) got[#got + 1] = i end)
view:SetIndex(1)
view:SetEnable(false)
local pages = view.m_Pages
return got[1], got[2], view.Index, view.enable, #pages, pages[2].btn.gameObject.name, pages[3].page.name
end
)lua");
    const binding::Value arg(view);
    const auto result = lua().CallFunction("drive", std::span<const binding::Value>(&arg, 1));
    ASSERT_TRUE(result);
    const std::vector<binding::Value>& out = *result;
    ASSERT_EQ(out.size(), 7u);
    EXPECT_EQ(out[0].Number(), 2);
    EXPECT_EQ(out[1].Number(), 1);
    EXPECT_EQ(out[2].Number(), 1);
    EXPECT_FALSE(out[3].Truthy());
    EXPECT_EQ(out[4].Number(), 3);
    EXPECT_EQ(out[5].String(), "tab1");
    EXPECT_EQ(out[6].String(), "page2");
}

/// A 100 x 100 pager at (100, 100) over five 100-wide pages, with marks.
constexpr const char* kPager = R"json({
  "name": "Root", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "children": [
    {"name": "Pager", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [100, 100], "sizeDelta": [100, 100]},
     "components": [{"type": "Image"},
                    {"type": "ScrollRect", "fields": {"content": {"$ref": "Root/Pager/Content", "type": "RectTransform"},
                                                      "horizontal": true, "vertical": false, "movementType": 0, "inertia": false}},
                    {"type": "ScrollPage"}],
     "children": [
       {"name": "Content", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [500, 100]},
        "children": [
          {"name": "p0", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [0, 0], "sizeDelta": [100, 100]}, "components": [{"type": "Image"}]},
          {"name": "p1", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [100, 0], "sizeDelta": [100, 100]}, "components": [{"type": "Image"}]},
          {"name": "p2", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [200, 0], "sizeDelta": [100, 100]}, "components": [{"type": "Image"}]},
          {"name": "p3", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [300, 0], "sizeDelta": [100, 100]}, "components": [{"type": "Image"}]},
          {"name": "p4", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [400, 0], "sizeDelta": [100, 100]}, "components": [{"type": "Image"}]}
        ]}
     ]},
    {"name": "Marks", "rect": {"anchoredPosition": [0, -200], "sizeDelta": [100, 20]},
     "components": [{"type": "ToggleGroup"},
                    {"type": "ScrollPageMark", "fields": {"scrollPage": {"$ref": "Root/Pager", "type": "ScrollPage"},
                                                          "toggleGroup": {"$ref": "Root/Marks", "type": "ToggleGroup"},
                                                          "togglePrefab": {"$ref": "Root/MarkTemplate", "type": "Toggle"}}}]},
    {"name": "MarkTemplate", "active": false, "rect": {"sizeDelta": [10, 10]},
     "components": [{"type": "Toggle", "fields": {"isOn": false, "group": {"$ref": "Root/Marks", "type": "ToggleGroup"}}}]}
  ]})json";

class ScrollPageTest : public UiHostTest {
  protected:
    void SetUp() override {
        UiHostTest::SetUp();
        root_ = MakeUiRoot();
        const Ref<SceneObject> tmpl = engine::BuildTemplate(engine::ParseDocument(kPager, "pager"));
        pager_obj_ = engine::Instantiate(*tmpl, root_->transform());
        pager_ = pager_obj_->transform()->Find("Pager")->gameObject()->GetComponent<ScrollPage>();
        scroll_ = pager_->gameObject()->GetComponent<engine::ui::ScrollRect>();
        marks_ = pager_obj_->transform()->Find("Marks")->gameObject()->GetComponent<ScrollPageMark>();
    }

    /// Puts the pager on `page` at rest.
    void RestOn(int page) {
        pager_->currentPageIndex = page;
        pager_->targethorizontal = pager_->pages.at(static_cast<size_t>(page));
        scroll_->SetHorizontalNormalizedPosition(pager_->targethorizontal);
        Frame();
    }
    /// Drags the content so that the view's position moves by `by` (in normalised units), then holds.
    void DragBy(float by) {
        const float px = -by * 400;  // the content is 400 px wider than the view
        const float start = 150, past_threshold = start + (px < 0 ? -12.0f : 12.0f);
        Down(start, 150);
        Frame();
        Move(past_threshold, 150);
        Frame();
        Move(past_threshold + px, 150);
        Frame();
        last_x_ = past_threshold + px;
    }
    void LetGo() {
        Up(last_x_, 150);
        Frame();
    }
    std::vector<bool> MarksOn() const {
        std::vector<bool> on;
        for (const auto& t : marks_->toggleList) on.push_back(t && t->isOn());
        return on;
    }

    Ref<SceneObject> root_, pager_obj_;
    Ref<ScrollPage> pager_;
    Ref<engine::ui::ScrollRect> scroll_;
    Ref<ScrollPageMark> marks_;
    float last_x_ = 0;
};

TEST_F(ScrollPageTest, IdleAtFirstThenCountsThePagesAndMarksTheFirst) {
    Frame();
    Frame();
    EXPECT_TRUE(pager_->pages.empty());  // within the first 0.1 s of game time
    EXPECT_TRUE(marks_->toggleList.empty());
    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_EQ(pager_->pages, (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}));
    EXPECT_FLOAT_EQ(pager_->page_width, 0.25f);
    EXPECT_EQ(MarksOn(), (std::vector<bool>{true, false, false, false, false}));
    for (const auto& t : marks_->toggleList) EXPECT_EQ(t->transform()->parent(), marks_->transform());
}

TEST_F(ScrollPageTest, AReleaseMovesOnePageOnlyPastTwentyPercentOfItsSpan) {
    struct Case {
        int from;
        float moved;  // view position change during the drag
        int to;
    };
    const Case cases[] = {
        {2, +0.06f, 3},                  // 0.56: past the threshold of 0.05
        {2, +0.04f, 2},                  // 0.54: glides back
        {2, -0.20f, 1},                  // 0.30: still only one page
        {2, -0.04f, 2}, {0, -0.10f, 0},  // past the start of the first page
        {4, +0.10f, 4},                  // past the end of the last page
        {0, +0.06f, 1},
    };
    for (int i = 0; i < 10; ++i) Frame();
    ASSERT_EQ(pager_->pages.size(), 5u);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "page " << c.from << " moved " << c.moved);
        RestOn(c.from);
        DragBy(c.moved);
        ASSERT_TRUE(pager_->isDrag);
        const float at = pager_->pages[static_cast<size_t>(c.from)] + c.moved;
        ASSERT_NEAR(scroll_->horizontalNormalizedPosition(), at, 1e-3f);
        LetGo();
        EXPECT_FALSE(pager_->isDrag);
        EXPECT_EQ(pager_->currentPageIndex, c.to);
        EXPECT_FLOAT_EQ(pager_->targethorizontal, pager_->pages[static_cast<size_t>(c.to)]);
        // The view glides there over the following frames.
        for (int f = 0; f < 180; ++f) Frame();
        EXPECT_NEAR(scroll_->horizontalNormalizedPosition(), pager_->targethorizontal, 1e-3f);
    }
    EXPECT_EQ(MarksOn(), (std::vector<bool>{false, true, false, false, false}));
}

TEST_F(ScrollPageTest, TheGlideIsTheSameHoweverFastFramesRun) {
    for (int i = 0; i < 10; ++i) Frame();
    RestOn(2);
    DragBy(0.06f);
    LetGo();
    const float from = scroll_->horizontalNormalizedPosition();
    // 0.25 s in one frame: factor min(0.25 x 4, 1) = 1 reaches the target at once.
    Frame(0.25f);
    EXPECT_NEAR(scroll_->horizontalNormalizedPosition(), 0.75f, 1e-4f);
    EXPECT_LT(from, 0.75f);
}

TEST_F(ScrollPageTest, PagesThatGoAwayMoveTheCurrentPageToTheLastOne) {
    for (int i = 0; i < 10; ++i) Frame();
    RestOn(4);
    pager_obj_->transform()->Find("Pager/Content/p4")->gameObject()->SetActive(false);
    pager_obj_->transform()->Find("Pager/Content/p3")->gameObject()->SetActive(false);
    Frame();
    EXPECT_EQ(pager_->pages, (std::vector<float>{0, 0.5f, 1}));
    EXPECT_EQ(pager_->currentPageIndex, 2);
    EXPECT_FLOAT_EQ(pager_->targethorizontal, 1);
    EXPECT_EQ(MarksOn(), (std::vector<bool>{false, false, true}));
    Frame();
    EXPECT_EQ(pager_obj_->transform()->Find("Marks")->childCount(), 3);

    // One page: every release keeps it; none: nothing to snap to, no glide.
    pager_obj_->transform()->Find("Pager/Content/p2")->gameObject()->SetActive(false);
    pager_obj_->transform()->Find("Pager/Content/p1")->gameObject()->SetActive(false);
    Frame();
    EXPECT_EQ(pager_->pages, (std::vector<float>{0}));
    EXPECT_EQ(pager_->currentPageIndex, 0);
    DragBy(0.5f);
    LetGo();
    EXPECT_EQ(pager_->currentPageIndex, 0);
    pager_obj_->transform()->Find("Pager/Content/p0")->gameObject()->SetActive(false);
    Frame();
    EXPECT_TRUE(pager_->pages.empty());
    const float before = scroll_->horizontalNormalizedPosition();
    Frame();
    EXPECT_EQ(scroll_->horizontalNormalizedPosition(), before);
}

}  // namespace
}  // namespace hollin::views::testing
