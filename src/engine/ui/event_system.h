#pragma once
// The event system: turns input events into UI events on the top-most raycast target.
//
// For each pointer it keeps what the pointer is over, what it pressed and what it drags:
//   - moving over objects sends exit to the objects left and enter to the objects entered (every
//     object from the target up to its root, except those shared by the old and new chains);
//   - a press sends down to the nearest handler above the target (that object becomes the pressed
//     one; without a down handler, the nearest click handler is), initialize-potential-drag to the
//     nearest drag handler, and selects the nearest selectable (or clears the selection);
//   - moving while pressed begins a drag on the drag handler once the pointer has moved
//     pixelDragThreshold pixels from the press (at once for handlers that turn the threshold off), then
//     sends a drag for each move; when a drag begins on another object than the pressed one, the
//     pressed object gets its up event at once and the press makes no click;
//   - releasing sends up to the pressed object, click to it when the release is over the same click
//     handler and no drag took the press over, drop to the drop handler under the pointer and end-drag
//     to the dragged object;
//   - scrolling sends scroll to the nearest scroll handler under the pointer;
//   - keys and typed text go to the selected object.
// Only the left mouse button (button 0) and touches make UI events. Handlers run under their own
// catch (a failure is logged with the object's name; the rest of the event still goes on).
// Main thread only.

#include <vector>

#include "engine/input/input.h"
#include "engine/ui/event_data.h"

namespace hollin::engine::ui {

class EventSystem {
  public:
    static float pixelDragThreshold();
    static void SetPixelDragThreshold(float pixels);

    static Ref<SceneObject> currentSelectedGameObject();
    /// Sends deselect to the old selection and select to the new one.
    static void SetSelectedGameObject(Ref<SceneObject> selected);

    /// Handles one input event (Input calls this for every event it applies).
    static void Process(const InputEvent& e);

    /// The top-most raycast target at a screen point, or empty.
    static Ref<SceneObject> RaycastTarget(Vector2 screen);
    /// Whether a pointer is over a raycast target.
    static bool IsPointerOverGameObject(int pointer = 0);
    /// The state of a pointer that has had events, or null.
    static const PointerEventData* PointerData(int pointer);

    /// Forgets every pointer and the selection (tests; a fresh player).
    static void Reset();
};

}  // namespace hollin::engine::ui
