/*
 * Pointer input runs through Process, which places the pointer, finds the target under it and
 * updates hover before it acts on the press, move, release or scroll, so handlers see the current
 * position and target. Press records the objects that Move and Release later send to, and Release
 * empties those records. Pointer records, selection and drag threshold share the one State behind
 * S(). Keys and text skip the pointer path and go by the selection alone.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/base/process_local.h"
#include "engine/base/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace hollin::engine::ui {

namespace {

struct PointerState {
    // Turns true at the pointer's first button-0 event; until then PointerData answers null.
    bool used = false;
    PointerEventData data;
};

struct State {
    float drag_threshold = 10;
    Ref<SceneObject> selected;
    std::array<PointerState, Input::kMaxPointers> pointers;
};

State& S() {
    static ProcessLocal<State> s{ProcessState::Stage::Engine};
    return *s;
}

using namespace ExecuteEvents;

/// The chain from an object up to its root, the object first.
std::vector<SceneObject*> Chain(SceneObject* o) {
    std::vector<SceneObject*> out;
    for (; o; o = ParentObject(*o)) out.push_back(o);
    return out;
}

// Moving from a label to an icon inside the same button gives the chains label, button, panel and
// icon, button, panel. The label gets exit, the icon gets enter, and the shared button and panel
// get nothing.
void UpdateHover(PointerEventData& p, SceneObject* target) {
    SceneObject* old = p.pointerEnter.get();
    if (old == target) return;
    // Both chains are taken before a handler runs, so a handler that reparents objects does not
    // change who gets exit and enter.
    const auto old_chain = Chain(old), new_chain = Chain(target);
    auto in = [](const std::vector<SceneObject*>& chain, SceneObject* o) {
        return std::find(chain.begin(), chain.end(), o) != chain.end();
    };
    for (SceneObject* o : old_chain) {
        // Above the first shared object the chains are the same, so the walk can stop here.
        if (in(new_chain, o)) break;
        Execute<IPointerExitHandler>(o, "OnPointerExit", [&](IPointerExitHandler& h) { h.OnPointerExit(p); });
    }
    // Set between the two loops: exit handlers still read the old object in pointerEnter, enter
    // handlers the new one.
    p.pointerEnter = target ? Ref<SceneObject>(target) : Ref<SceneObject>();
    std::vector<SceneObject*> entered;
    for (SceneObject* o : new_chain) {
        if (in(old_chain, o)) break;
        entered.push_back(o);
    }
    // Outermost first, as a pointer enters from outside in.
    for (auto it = entered.rbegin(); it != entered.rend(); ++it)
        Execute<IPointerEnterHandler>(*it, "OnPointerEnter",
                                      [&](IPointerEnterHandler& h) { h.OnPointerEnter(p); });
}

void Select(SceneObject* o) {
    EventSystem::SetSelectedGameObject(o ? Ref<SceneObject>(o) : Ref<SceneObject>());
}

// A disabled or inactive selectable does not stop the search; it goes on to the parents.
SceneObject* NearestSelectable(SceneObject* o) {
    for (; o; o = ParentObject(*o))
        for (const auto& s : o->GetComponents<Selectable>())
            if (s->isActiveAndEnabled()) return o;
    return nullptr;
}

void Press(PointerEventData& p, SceneObject* target) {
    p.pressed = true;
    p.eligibleForClick = true;
    // Process has just set delta to the jump from the last known position, which is no movement of
    // this press.
    p.delta = {};
    p.dragging = false;
    // Turned on again for each press, before OnInitializePotentialDrag runs, so a handler that
    // turns it off does so for one press only.
    p.useDragThreshold = true;
    p.pressPosition = p.position;
    p.rawPointerPress = target ? Ref<SceneObject>(target) : Ref<SceneObject>();

    // The selection follows the press; a press on nothing selectable clears it.
    if (SceneObject* s = NearestSelectable(target); s != EventSystem::currentSelectedGameObject().get())
        Select(s);

    SceneObject* pressed = ExecuteHierarchy<IPointerDownHandler>(
        target, "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(p); });
    if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(target);
    const double now = Time::unscaledTime();
    if (pressed && pressed == p.pointerPress.raw() && now - p.clickTime < 0.3)
        ++p.clickCount;
    else
        p.clickCount = 1;
    p.clickTime = now;
    p.pointerPress = pressed ? Ref<SceneObject>(pressed) : Ref<SceneObject>();

    // Looked up apart from the pressed object: a press on a button inside a draggable list can
    // record the button as pressed and the list as dragged.
    SceneObject* drag = GetEventHandler<IDragHandler>(target);
    p.pointerDrag = drag ? Ref<SceneObject>(drag) : Ref<SceneObject>();
    if (drag)
        Execute<IInitializePotentialDragHandler>(
            drag, "OnInitializePotentialDrag",
            [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p); });
}

void Release(PointerEventData& p, SceneObject* target) {
    if (!p.pressed) return;
    p.pressed = false;
    SceneObject* pressed = p.pointerPress.get();
    Execute<IPointerUpHandler>(pressed, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
    // An object that took the press through a down handler alone gets no click, even when an
    // ancestor has a click handler, because the two objects differ.
    SceneObject* click_handler = GetEventHandler<IPointerClickHandler>(target);
    if (pressed && pressed == click_handler && p.eligibleForClick)
        Execute<IPointerClickHandler>(pressed, "OnPointerClick",
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
    // Drop goes out before end-drag, while pointerDrag still names the dragged object.
    if (p.dragging) ExecuteHierarchy<IDropHandler>(target, "OnDrop", [&](IDropHandler& h) { h.OnDrop(p); });
    if (p.dragging && p.pointerDrag)
        Execute<IEndDragHandler>(p.pointerDrag.get(), "OnEndDrag",
                                 [&](IEndDragHandler& h) { h.OnEndDrag(p); });
    // Emptied only after the handlers above have run, since they may read these fields from the
    // event data.
    p.eligibleForClick = false;
    p.pointerPress = {};
    p.rawPointerPress = {};
    p.dragging = false;
    p.pointerDrag = {};
}

void Move(PointerEventData& p) {
    if (!p.pressed || !p.pointerDrag) return;
    SceneObject* drag = p.pointerDrag.get();
    if (!p.dragging) {
        const Vector2 d = p.position - p.pressPosition;
        // With a threshold of 10, a move of (6, 7) from the press is about 9.2 pixels and waits;
        // (6, 8) is exactly 10 and begins the drag.
        if (p.useDragThreshold && d.Magnitude() < S().drag_threshold) return;
        Execute<IBeginDragHandler>(drag, "OnBeginDrag", [&](IBeginDragHandler& h) { h.OnBeginDrag(p); });
        p.dragging = true;
        // A drag taken by another object ends the press: no click.
        if (p.pointerPress.get() != drag) {
            Execute<IPointerUpHandler>(p.pointerPress.get(), "OnPointerUp",
                                       [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
            p.eligibleForClick = false;
            p.pointerPress = {};
            p.rawPointerPress = {};
        }
    }
    // The move that begins a drag also sends its first OnDrag. The object is read from the record
    // again, since the handlers above may have changed it.
    Execute<IDragHandler>(p.pointerDrag.get(), "OnDrag", [&](IDragHandler& h) { h.OnDrag(p); });
}

}  // namespace

float EventSystem::pixelDragThreshold() {
    return S().drag_threshold;
}

void EventSystem::SetPixelDragThreshold(float px) {
    // Negative values become 0, with which the first move after a press begins the drag.
    S().drag_threshold = std::max(0.0f, px);
}

Ref<SceneObject> EventSystem::currentSelectedGameObject() {
    return S().selected ? S().selected : Ref<SceneObject>();
}

void EventSystem::SetSelectedGameObject(Ref<SceneObject> selected) {
    // Both the pointer and the truth value must match, so a Ref that has stopped testing true
    // counts as different from one that still does.
    if (selected.get() == S().selected.get() &&
        static_cast<bool>(selected) == static_cast<bool>(S().selected))
        return;
    Ref<SceneObject> old = S().selected;
    // Stored before the handlers run, so OnDeselect already reads the new selection. If it selects
    // something else, the nested call sends its own events and the check below skips the outdated
    // OnSelect.
    S().selected = selected;
    if (old) Execute<IDeselectHandler>(old.get(), "OnDeselect", [](IDeselectHandler& h) { h.OnDeselect(); });
    if (selected && S().selected.get() == selected.get())
        Execute<ISelectHandler>(selected.get(), "OnSelect", [](ISelectHandler& h) { h.OnSelect(); });
}

Ref<SceneObject> EventSystem::RaycastTarget(Vector2 screen) {
    const DrawItem* hit = TopRaycastHit(CurrentDrawList(), screen);
    return hit ? Ref<SceneObject>(hit->graphic->gameObject()) : Ref<SceneObject>();
}

bool EventSystem::IsPointerOverGameObject(int pointer) {
    return static_cast<bool>(RaycastTarget(Input::PointerPosition(pointer)));
}

// The result points into the shared State: later events change what it shows, and Reset returns it
// to defaults.
const PointerEventData* EventSystem::PointerData(int pointer) {
    if (pointer < 0 || pointer >= Input::kMaxPointers) return nullptr;
    const PointerState& s = S().pointers[static_cast<size_t>(pointer)];
    return s.used ? &s.data : nullptr;
}

void EventSystem::Process(const InputEvent& e) {
    State& s = S();
    if (e.kind == InputEvent::Kind::KeyDown || e.kind == InputEvent::Kind::KeyUp) {
        const KeyEventData k{e.key, e.kind == InputEvent::Kind::KeyDown};
        if (SceneObject* sel = currentSelectedGameObject().get())
            Execute<IKeyHandler>(sel, "OnKey", [&](IKeyHandler& h) { h.OnKey(k); });
        return;
    }
    if (e.kind == InputEvent::Kind::Text) {
        const TextEventData t{e.text};
        if (SceneObject* sel = currentSelectedGameObject().get())
            Execute<ITextHandler>(sel, "OnText", [&](ITextHandler& h) { h.OnText(t); });
        return;
    }
    // Other buttons are dropped before they touch the pointer's record, so they do not update
    // hover either.
    if (e.button != 0) return;
    PointerState& ps = s.pointers[static_cast<size_t>(e.pointer)];
    PointerEventData& p = ps.data;
    ps.used = true;
    p.pointerId = e.pointer;
    // A NaN x marks an event without a position of its own; the pointer's position is then asked
    // from Input.
    const Vector2 at = std::isnan(e.position.x) ? Input::PointerPosition(e.pointer) : e.position;
    p.delta = at - p.position;
    p.position = at;
    Ref<SceneObject> target = RaycastTarget(at);
    p.pointerCurrentRaycast = target;
    UpdateHover(p, target.get());
    switch (e.kind) {
        case InputEvent::Kind::PointerDown:
            // A second down while pressed is ignored, which keeps the objects recorded by the
            // first.
            if (!p.pressed) Press(p, target.get());
            break;
        case InputEvent::Kind::PointerUp:
            // A release at a new position counts as a move first. A press at (0, 0) released at
            // (30, 0) with no move between still begins a drag and sends OnDrag before the drop
            // and end-drag.
            if (p.delta != Vector2{}) Move(p);
            Release(p, target.get());
            break;
        case InputEvent::Kind::PointerMove:
            Move(p);
            break;
        case InputEvent::Kind::Scroll:
            p.scrollDelta = e.scroll;
            ExecuteHierarchy<IScrollHandler>(target.get(), "OnScroll",
                                             [&](IScrollHandler& h) { h.OnScroll(p); });
            // Cleared so that later events of this pointer do not carry an old scroll amount.
            p.scrollDelta = {};
            break;
        default:
            break;
    }
}

void EventSystem::Reset() {
    // Also puts the drag threshold back to its default; no exit, up or deselect is sent.
    S() = State{};
}

}  // namespace hollin::engine::ui
