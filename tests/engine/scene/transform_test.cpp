/*
 * Checks how local and world coordinates follow from each other through parents, and how Euler
 * angles, child order and anchored rectangles behave. The expected numbers are worked out by hand,
 * and positions are compared with a small tolerance because rotation leaves rounding errors.
 */
#include "engine/scene/transform.h"

#include "engine/engine_fixture.h"
#include "engine/scene/scene_object.h"

namespace hollin::engine {
namespace {

class TransformTest : public testing::EngineTest {};

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST_F(TransformTest, WorldPositionComposesParentRotationAndScale) {
    auto parent = SceneObject::Create("P");
    auto child = SceneObject::Create("C");
    parent->transform()->SetLocalPosition({10, 0, 0});
    parent->transform()->SetLocalEulerAngles({0, 0, 90});
    parent->transform()->SetLocalScale({2, 2, 2});
    child->transform()->SetParent(parent->transform(), false);
    child->transform()->SetLocalPosition({1, 0, 0});
    // Scale, then rotation, then translation: (1, 0, 0) doubles to (2, 0, 0), a quarter turn about
    // z makes it (0, 2, 0), and the parent's position adds 10 to x.
    ExpectNear(child->transform()->position(), {10, 2, 0});

    child->transform()->SetPosition({0, 0, 0});
    ExpectNear(child->transform()->position(), {0, 0, 0});
    // The same steps undone: the world origin lies at (-10, 0, 0) from the parent, turning back by
    // 90 degrees gives (0, 10, 0), and halving gives (0, 5, 0).
    ExpectNear(child->transform()->localPosition(), {0, 5, 0});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPositionByDefault) {
    auto a = SceneObject::Create("A");
    auto b = SceneObject::Create("B");
    b->transform()->SetLocalPosition({3, 4, 0});
    a->transform()->SetLocalPosition({1, 1, 0});
    a->transform()->SetParent(b->transform());
    ExpectNear(a->transform()->position(), {1, 1, 0});
    ExpectNear(a->transform()->localPosition(), {-2, -3, 0});
    // B is already the parent of A, so this would close a loop in the hierarchy.
    EXPECT_THROW(b->transform()->SetParent(a->transform()), std::invalid_argument);
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    // The angles are written in the form they come back in, 350 and not -10, although both
    // describe the same turn.
    for (Vector3 e : {Vector3{10, 20, 30}, Vector3{0, 270, 0}, Vector3{45, 0, 350}}) {
        auto q = Quaternion::Euler(e);
        ExpectNear(q.EulerAngles(), e);
    }
}

TEST_F(TransformTest, SiblingOrder) {
    auto p = SceneObject::Create("P");
    std::vector<Ref<SceneObject>> kids;
    for (const char* n : {"a", "b", "c"}) {
        kids.push_back(SceneObject::Create(n));
        kids.back()->transform()->SetParent(p->transform());
    }
    kids[2]->transform()->SetAsFirstSibling();
    EXPECT_EQ(p->transform()->GetChild(0)->gameObject()->Name(), "c");
    // The order is now c, a, b.
    EXPECT_EQ(kids[0]->transform()->GetSiblingIndex(), 1);
    kids[2]->transform()->SetAsLastSibling();
    EXPECT_EQ(kids[2]->transform()->GetSiblingIndex(), 2);
}

TEST_F(TransformTest, RectFollowsAnchorsPivotAndSize) {
    auto canvas = SceneObject::Create("Canvas", TransformKind::Rect);
    canvas->rectTransform()->SetSizeDelta({800, 600});
    auto panel = SceneObject::Create("Panel", TransformKind::Rect);
    panel->transform()->SetParent(canvas->transform(), false);
    RectTransform& r = *panel->rectTransform();

    // Stretched horizontally with 10-unit margins, fixed 100 high at the top.
    r.SetAnchorMin({0, 1});
    r.SetAnchorMax({1, 1});
    r.SetPivot({0.5f, 1});
    r.SetSizeDelta({-20, 100});
    r.SetAnchoredPosition({0, 0});
    // The anchors span the canvas width, so the width is 800 - 20 = 780, and the pivot in the
    // middle puts the left edge at -390. The pivot at the top puts the rectangle from -100 up to
    // 0.
    EXPECT_EQ(r.rect(), (Rect{-390, -100, 780, 100}));
    EXPECT_NEAR(r.offsetMin().x, 10, 1e-4);
    EXPECT_NEAR(r.offsetMin().y, -100, 1e-4);
    EXPECT_NEAR(r.offsetMax().x, -10, 1e-4);
    EXPECT_NEAR(r.offsetMax().y, 0, 1e-4);
    auto corners = r.GetWorldCorners();
    // The canvas is 600 high around its centre, so its top lies at 300 and the panel reaches from
    // 200 to 300.
    ExpectNear(corners[0], {-390, 200, 0});
    ExpectNear(corners[2], {390, 300, 0});

    r.SetOffsetMin({20, -150});
    EXPECT_NEAR(r.offsetMin().x, 20, 1e-4);
    EXPECT_NEAR(r.offsetMin().y, -150, 1e-4);
    EXPECT_NEAR(r.offsetMax().x, -10, 1e-4) << "the other corner stays";
}

}  // namespace
}  // namespace hollin::engine
