#pragma once
// What the event system hands to UI components, and the handler interfaces they implement.
//
// A component receives an event by deriving from the handler interface of that event; the event
// system finds handlers on the scene objects it targets (see ExecuteEvents below). Pointer events
// carry the pointer's state: positions are screen pixels from the bottom-left corner.
// Main thread only.

#include <string>

#include "engine/base/math.h"
#include "engine/base/object.h"
#include "engine/scene/scene_object.h"

namespace hollin::engine::ui {

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;
    /// Movement since the previous pointer event.
    Vector2 delta;
    Vector2 pressPosition;
    Vector2 scrollDelta;
    /// The top-most raycast target under the pointer now.
    Ref<SceneObject> pointerCurrentRaycast;
    /// The object the pointer is over (entered).
    Ref<SceneObject> pointerEnter;
    /// The object that received the press (a down handler, or else a click handler).
    Ref<SceneObject> pointerPress;
    /// The raycast target under the press, handler or not.
    Ref<SceneObject> rawPointerPress;
    /// The object that receives drag events of this press.
    Ref<SceneObject> pointerDrag;
    bool eligibleForClick = false;
    bool dragging = false;
    /// A drag begins only once the pointer has moved the event system's threshold from the press.
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = 0;
    /// Whether the pointer is held.
    bool pressed = false;
};

struct KeyEventData {
    std::string key;  // an Input key name
    bool down = true;
};

struct TextEventData {
    std::string text;  // UTF-8
};

struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IDropHandler {
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& e) = 0;
};
struct IScrollHandler {
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};
struct ISelectHandler {
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
struct IDeselectHandler {
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};
/// Keys and typed text go to the selected object.
struct IKeyHandler {
    virtual ~IKeyHandler() = default;
    virtual void OnKey(const KeyEventData& e) = 0;
};
struct ITextHandler {
    virtual ~ITextHandler() = default;
    virtual void OnText(const TextEventData& e) = 0;
};

/// Delivering events to the components of scene objects. Only components that are active and
/// enabled receive them; each call runs under its own catch (a throwing handler is logged with its
/// object's name and the others still run).
namespace ExecuteEvents {

/// Calls `call(handler)` on every H of `target`; true when there was one.
template <class H, class F>
bool Execute(SceneObject* target, const char* what, F&& call);

/// The nearest object from `start` up to its root that has an H, or null.
template <class H>
SceneObject* GetEventHandler(SceneObject* start);

/// Execute on GetEventHandler(start); returns the object that handled it, or null.
template <class H, class F>
SceneObject* ExecuteHierarchy(SceneObject* start, const char* what, F&& call) {
    SceneObject* handler = GetEventHandler<H>(start);
    if (handler) Execute<H>(handler, what, call);
    return handler;
}

}  // namespace ExecuteEvents

}  // namespace hollin::engine::ui

#include "engine/ui/ui_event.h"

namespace hollin::engine::ui::ExecuteEvents {

template <class H>
H* HandlerOf(const Ref<Component>& c) {
    Component* raw = c.get();
    if (!raw || !raw->isActiveAndEnabled()) return nullptr;
    return dynamic_cast<H*>(raw);
}

template <class H, class F>
bool Execute(SceneObject* target, const char* what, F&& call) {
    if (!target || target->IsDestroyed()) return false;
    bool handled = false;
    const std::vector<Ref<Component>> components = target->Components();  // handlers may add or remove
    for (const auto& c : components) {
        if (H* h = HandlerOf<H>(c)) {
            handled = true;
            RunIsolated(c.get(), what, [&] { call(*h); });
        }
    }
    return handled;
}

template <class H>
SceneObject* GetEventHandler(SceneObject* start) {
    for (SceneObject* o = start; o;) {
        for (const auto& c : o->Components())
            if (HandlerOf<H>(c)) return o;
        Transform* parent = o->transform()->parent();
        o = parent ? parent->gameObject() : nullptr;
    }
    return nullptr;
}

}  // namespace hollin::engine::ui::ExecuteEvents
