// Rectangle placement from anchors, pivots and offsets, and the automatic layout of groups and
// fitters, checked against hand-worked screen rectangles.

#include "engine/ui/layout.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace hollin::engine::ui {
namespace {

using testing::UiTest;

// The sides are compared one by one within 1e-3, so a failure shows which of them is off. It is
// reported at the line in here, which is why the tests that call this in a loop set a
// SCOPED_TRACE.
void ExpectRect(Rect actual, Rect expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
    EXPECT_NEAR(actual.width, expected.width, 1e-3);
    EXPECT_NEAR(actual.height, expected.height, 1e-3);
}

Rect OnScreen(const Ref<SceneObject>& o) {
    return ScreenRect(*o->rectTransform());
}

class LayoutTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas("Canvas");
        // The panel spans x 100 to 500 and y 100 to 400, with y growing upwards. The expected
        // rectangles of its children are worked from these edges.
        panel = MakeRect("Panel", canvas->transform(), {100, 100, 400, 300});
    }
    // The size is relative to the anchors: with amin equal to amax it is the size itself, with the
    // anchors apart it is added to the span between them. The position places the pivot, measured
    // from the anchors.
    Ref<SceneObject> Child(const std::string& name, Vector2 amin, Vector2 amax, Vector2 pivot, Vector2 size,
                           Vector2 pos) {
        auto o = SceneObject::Create(name, TransformKind::Rect);
        o->transform()->SetParent(panel->transform(), false);
        RectTransform& r = *o->rectTransform();
        r.SetAnchorMin(amin);
        r.SetAnchorMax(amax);
        r.SetPivot(pivot);
        r.SetSizeDelta(size);
        r.SetAnchoredPosition(pos);
        return o;
    }
    Ref<SceneObject> canvas, panel;
};

TEST_F(LayoutTest, AnchorsPivotsAndOffsetsPlaceRectanglesAndFollowTheParent) {
    // Worked for the top edge case: the width is 400 - 40 = 360 around the centre x 300, so it
    // starts at 120; the pivot is on the top side at 400 - 10 = 390, so 60 of height puts the
    // bottom at 330. With the parent at 800 x 600 the width is 760 around x 500 and the top is at
    // 690, giving 120 and 630.
    struct Case {
        const char* what;
        Vector2 amin, amax, pivot, size, pos;
        Rect expected, after_resize;  // the parent at 400 x 300, then at 800 x 600
    };
    const Case cases[] = {
        {"bottom-left corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {50, 40},
         {10, 20},
         {110, 120, 50, 40},
         {110, 120, 50, 40}},
        {"top-right corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {50, 40},
         {-10, -20},
         {440, 340, 50, 40},
         {840, 640, 50, 40}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-20, -20},
         {0, 0},
         {110, 110, 380, 280},
         {110, 110, 780, 580}},
        {"bottom centre",
         {0.5f, 0},
         {0.5f, 0},
         {0.5f, 0},
         {100, 30},
         {0, 5},
         {250, 105, 100, 30},
         {450, 105, 100, 30}},
        {"top edge, stretched across",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {-40, 60},
         {0, -10},
         {120, 330, 360, 60},
         {120, 630, 760, 60}},
    };
    std::vector<Ref<SceneObject>> kids;
    for (const Case& c : cases) kids.push_back(Child(c.what, c.amin, c.amax, c.pivot, c.size, c.pos));
    Frame();
    for (size_t i = 0; i < kids.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        ExpectRect(OnScreen(kids[i]), cases[i].expected);
    }
    // The panel grows to the right and up while its lower left corner stays at 100, 100. No
    // Frame() follows, so the children's rectangles have to reflect the new parent size as soon as
    // they are asked for.
    panel->rectTransform()->SetSizeDelta({800, 600});
    for (size_t i = 0; i < kids.size(); ++i) {
        SCOPED_TRACE(std::string(cases[i].what) + ", parent grown");
        ExpectRect(OnScreen(kids[i]), cases[i].after_resize);
    }

    // Offsets are measured from the anchored corners of the panel, now 800 x 600: the left side is
    // 100 + 10, the bottom 100 + 20, and the size 800 - 10 - 30 by 600 - 20 - 40.
    auto o = Child("offsets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    o->rectTransform()->SetOffsetMin({10, 20});
    o->rectTransform()->SetOffsetMax({-30, -40});
    ExpectRect(OnScreen(o), {110, 120, 760, 540});
}

TEST_F(LayoutTest, RootCanvasCoversTheScreenAndFollowsItsSize) {
    auto corner = MakeRect("Corner", canvas->transform(), {0, 0, 10, 10});
    corner->rectTransform()->SetAnchorMin({1, 1});
    corner->rectTransform()->SetAnchorMax({1, 1});
    corner->rectTransform()->SetPivot({1, 1});
    // Set after the anchors and pivot, so that the rectangle sits flush in the corner whatever
    // position MakeRect gave it: 1280 - 10 = 1270 and 720 - 10 = 710.
    corner->rectTransform()->SetAnchoredPosition({0, 0});
    Frame();
    ExpectRect(OnScreen(canvas), {0, 0, 1280, 720});
    ExpectRect(OnScreen(corner), {1270, 710, 10, 10});
    Screen::SetResolution(800, 600);
    Frame();
    ExpectRect(OnScreen(canvas), {0, 0, 800, 600});
    ExpectRect(OnScreen(corner), {790, 590, 10, 10});
}

// The tests pass -1 for a size on which the element has no say, as for the height in the
// horizontal group and the width in the vertical one.
Ref<LayoutElement> Element(const Ref<SceneObject>& o, float pw, float ph, float fw = -1, float fh = -1) {
    auto e = o->AddComponent<LayoutElement>();
    e->preferredWidthValue = pw;
    e->preferredHeightValue = ph;
    e->flexibleWidthValue = fw;
    e->flexibleHeightValue = fh;
    return e;
}

TEST_F(LayoutTest, HorizontalGroupSharesTheSurplusByFlexibleSize) {
    auto group = panel->AddComponent<HorizontalLayoutGroup>();
    group->padding = {10, 10, 5, 5};
    group->spacing = 10;
    // Off, so that the surplus goes only to the child with a flexible width.
    group->childForceExpandWidth = false;
    std::vector<Ref<SceneObject>> kids;
    const float widths[] = {50, 100, 50};
    for (int i = 0; i < 3; ++i) {
        // The items start at 1 x 1, so the sizes expected below can only come from the group.
        kids.push_back(MakeRect("Item" + std::to_string(i), panel->transform(), {0, 0, 1, 1}));
        Element(kids.back(), widths[i], -1, i == 1 ? 1.0f : -1.0f);
    }
    Frame();
    // Inner width 380; preferred 50 + 100 + 50 + 2 x 10 = 220; the flexible item takes the 160 left.
    ExpectRect(OnScreen(kids[0]), {110, 105, 50, 290});
    // It starts after the padding, the first item and one gap, 100 + 10 + 50 + 10 = 170, and is
    // 100 + 160 = 260 wide.
    ExpectRect(OnScreen(kids[1]), {170, 105, 260, 290});
    ExpectRect(OnScreen(kids[2]), {440, 105, 50, 290});
    // The preferred width counts the padding too, 220 + 10 + 10, but not the surplus handed out.
    EXPECT_FLOAT_EQ(group->preferredWidth(), 240);

    // An inactive child gives up its cell and its gap, so the third item moves to 110 + 50 + 10 =
    // 170.
    kids[1]->SetActive(false);
    Frame();
    // No flexible child: the block is aligned (upper left) and sized by preference.
    ExpectRect(OnScreen(kids[0]), {110, 105, 50, 290});
    ExpectRect(OnScreen(kids[2]), {170, 105, 50, 290});
}

TEST_F(LayoutTest, VerticalGroupWithoutSizeControlAlignsChildrenInTheirCells) {
    auto group = panel->AddComponent<VerticalLayoutGroup>();
    // Without size control the children keep their own 100 x 40 and 200 x 60, and the group only
    // positions them.
    group->childControlWidth = group->childControlHeight = false;
    group->childForceExpandWidth = group->childForceExpandHeight = false;
    group->childAlignment = TextAnchor::MiddleCenter;
    group->spacing = 20;
    auto a = MakeRect("A", panel->transform(), {0, 0, 100, 40});
    auto b = MakeRect("B", panel->transform(), {0, 0, 200, 60});
    Frame();
    // Column of 40 + 20 + 60 = 120 in 300, centred: starts 90 from the top (y 310 down to 190).
    ExpectRect(OnScreen(a), {250, 270, 100, 40});
    // Its top is one gap below the first child, 270 - 20 = 250. Both are centred on x 300.
    ExpectRect(OnScreen(b), {200, 190, 200, 60});
}

TEST_F(LayoutTest, GridFillsRowsFromTheStartCorner) {
    auto grid = panel->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 10};
    grid->constraint = GridConstraint::FixedColumnCount;
    grid->constraintCount = 2;
    std::vector<Ref<SceneObject>> kids;
    for (int i = 0; i < 5; ++i)
        kids.push_back(MakeRect("Cell" + std::to_string(i), panel->transform(), {0, 0, 1, 1}));
    Frame();
    // The steps are cell plus spacing, 110 across and 60 down. Five cells in two columns leave the
    // third row half filled.
    const Vector2 expected[] = {{0, 0}, {110, 0}, {0, 60}, {110, 60}, {0, 120}};  // from the top-left
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // The table counts downwards from the panel's top at 400, while a Rect holds its lower
        // edge, hence the extra 50: the third cell is at 400 - 60 - 50 = 290.
        ExpectRect(OnScreen(kids[static_cast<size_t>(i)]),
                   {100 + expected[i].x, 400 - expected[i].y - 50, 100, 50});
    }
    // Three rows of 50 and two gaps of 10.
    EXPECT_FLOAT_EQ(grid->preferredHeight(), 170);

    grid->startCorner = GridCorner::LowerRight;
    Frame();
    // Mirrored in the 210 x 170 block at the top-left: the first cell is at the block's bottom right.
    ExpectRect(OnScreen(kids[0]), {210, 230, 100, 50});
}

TEST_F(LayoutTest, FittersSizeToContentAndToAnAspectRatio) {
    auto group = panel->AddComponent<VerticalLayoutGroup>();
    group->padding = {0, 0, 10, 10};
    group->spacing = 5;
    // The fitter sits on the same object as the group, so the panel takes its height from the
    // group's preferred height.
    auto fitter = panel->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = FitMode::PreferredSize;
    for (float h : {30.0f, 40.0f, 50.0f}) Element(MakeRect("Row", panel->transform(), {0, 0, 1, 1}), -1, h);
    Frame();
    EXPECT_FLOAT_EQ(OnScreen(panel).height, 10 + 30 + 5 + 40 + 5 + 50 + 10);

    // A child of the canvas, not of the panel, so the vertical group does not lay it out as
    // another row.
    auto label = MakeRect("Label", canvas->transform(), {0, 0, 10, 10});
    auto text = label->AddComponent<Text>();
    text->text = "Hollin";
    text->fontSize = 20;
    label->AddComponent<ContentSizeFitter>()->horizontalFit = FitMode::PreferredSize;
    Frame();
    EXPECT_FLOAT_EQ(OnScreen(label).width, text->preferredWidth());
    // Without this the comparison above would also hold if both widths were zero.
    EXPECT_GT(text->preferredWidth(), 0);

    auto pic = MakeRect("Picture", canvas->transform(), {0, 0, 300, 10});
    auto aspect = pic->AddComponent<AspectRatioFitter>();
    aspect->aspectMode = AspectMode::WidthControlsHeight;
    aspect->aspectRatio = 2;
    Frame();
    EXPECT_FLOAT_EQ(OnScreen(pic).height, 150);

    auto fill = MakeRect("Fill", panel->transform(), {0, 0, 10, 10});
    fill->rectTransform()->SetPivot({0.5f, 0.5f});  // the size delta shrinks it around its pivot
    // Keeps the panel's group from placing this child as a row, which would compete with the
    // aspect fitter for its rectangle.
    fill->AddComponent<LayoutElement>()->ignoreLayout = true;
    auto fit = fill->AddComponent<AspectRatioFitter>();
    fit->aspectMode = AspectMode::FitInParent;
    fit->aspectRatio = 1;
    Frame();
    const Rect p = OnScreen(panel), f = OnScreen(fill);
    // The panel is 400 x 150 by now, so the largest square inside it has sides of 150.
    EXPECT_FLOAT_EQ(f.width, std::min(p.width, p.height));
    EXPECT_FLOAT_EQ(f.height, f.width);
    EXPECT_NEAR(f.x + f.width / 2, p.x + p.width / 2, 1e-3) << "centred in the parent";
}

}  // namespace
}  // namespace hollin::engine::ui
