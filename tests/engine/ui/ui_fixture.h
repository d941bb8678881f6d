/*
 * Sets up the engine with its types registered and the UI installed, then gives tests static
 * helpers to build a tree and feed it input. A test builds a canvas first and hangs rectangles and
 * images below it. The input helpers put events in the engine's queue, and widgets react when
 * Frame runs the frame loop. A test must therefore call Frame between queuing an event and
 * checking its effect, except after Click, which runs the frame itself.
 */
#pragma once
// A clean engine with the UI toolkit installed, and small builders for UI trees driven frame by frame
// with injected input.

#include <gtest/gtest.h>

#include "engine/app/screen.h"
#include "engine/engine_fixture.h"
#include "engine/engine_types.h"
#include "engine/frame_loop.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/sorting_layers.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace hollin::engine::ui::testing {

class UiTest : public engine::testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterEngineTypes();
        UiSystem::Install();
    }

    /// A canvas with a raycaster; a root one (no parent) covers the screen.
    static Ref<SceneObject> MakeCanvas(const std::string& name, int order = 0, bool override_sorting = false,
                                       Transform* parent = nullptr) {
        Ref<SceneObject> o = SceneObject::Create(name, TransformKind::Rect);
        if (parent) {
            o->transform()->SetParent(parent, false);
            Stretch(*o->rectTransform());
        }
        auto c = o->AddComponent<Canvas>();
        c->sortingOrder = order;
        c->overrideSorting = override_sorting;
        o->AddComponent<GraphicRaycaster>();
        return o;
    }

    // With the anchors on the parent's opposite corners, a zero size delta and a zero offset make
    // the rectangle equal to its parent's, and it follows when the parent is resized.
    static void Stretch(RectTransform& r) {
        r.SetAnchorMin({0, 0});
        r.SetAnchorMax({1, 1});
        r.SetSizeDelta({0, 0});
        r.SetAnchoredPosition({0, 0});
    }

    /// A rectangle at (x, y) from its parent's bottom-left corner, of size w x h.
    static Ref<SceneObject> MakeRect(const std::string& name, Transform* parent, Rect r) {
        Ref<SceneObject> o = SceneObject::Create(name, TransformKind::Rect);
        o->transform()->SetParent(parent, false);
        RectTransform& rt = *o->rectTransform();
        // Both anchors and the pivot sit at bottom-left corners, so the size delta is the size
        // itself and the anchored position is the corner's offset: {100, 100, 400, 20} spans
        // 100..500 across and 100..120 up.
        rt.SetAnchorMin({0, 0});
        rt.SetAnchorMax({0, 0});
        rt.SetPivot({0, 0});
        rt.SetSizeDelta({r.width, r.height});
        rt.SetAnchoredPosition({r.x, r.y});
        return o;
    }

    // Returns the component, not its object; callers reach the object through gameObject() to add
    // widgets to it.
    static Ref<Image> MakeImage(const std::string& name, Transform* parent, Rect r, Color c = {1, 1, 1, 1}) {
        Ref<SceneObject> o = MakeRect(name, parent, r);
        auto img = o->AddComponent<Image>();
        img->color = c;
        return img;
    }

    static void Frame(float dt = 1.0f / 60) { FrameLoop::RunFrame(dt); }

    // Events queued before one Frame are handled in that frame in queue order, so a move and a
    // release may share it.
    static void Pointer(InputEvent::Kind kind, float x, float y, int pointer = 0) {
        InputEvent e;
        e.kind = kind;
        e.position = {x, y};
        e.pointer = pointer;
        Input::Queue(e);
    }
    static void Down(float x, float y, int pointer = 0) {
        Pointer(InputEvent::Kind::PointerDown, x, y, pointer);
    }
    static void Up(float x, float y, int pointer = 0) { Pointer(InputEvent::Kind::PointerUp, x, y, pointer); }
    static void Move(float x, float y, int pointer = 0) {
        Pointer(InputEvent::Kind::PointerMove, x, y, pointer);
    }
    /// Press and release at one point within one frame.
    static void Click(float x, float y) {
        Down(x, y);
        Up(x, y);
        Frame();
    }
    static void Key(const std::string& key) {
        InputEvent e;
        e.kind = InputEvent::Kind::KeyDown;
        e.key = key;
        Input::Queue(e);
        e.kind = InputEvent::Kind::KeyUp;
        Input::Queue(e);
    }
    // The whole string travels as one event, though an input field takes it in character by
    // character.
    static void Type(const std::string& text) {
        InputEvent e;
        e.kind = InputEvent::Kind::Text;
        e.text = text;
        Input::Queue(e);
    }
};

}  // namespace hollin::engine::ui::testing
