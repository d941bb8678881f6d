#pragma once
// The UI toolkit's place in the frame, and the registration of its component types.
//
// Install registers the toolkit's types with the component type registry, connects the event system
// to Input and adds one frame hook that, at the start of every frame, lays out the canvases and then
// applies the frame's input (replayed and queued), so pointer events meet the layout as it will be
// drawn. Main thread only.

namespace hollin::engine::ui {

/// Registers every UI component type (Canvas, Image, Text, Button, ...). Safe to call again.
void RegisterUiTypes();

class UiSystem {
  public:
    /// Idempotent.
    static void Install();
    static void Uninstall();
    static bool Installed();
    /// One frame's UI step, as the hook runs it: layout, then input.
    static void BeginFrame();
    /// Back to no pointer state, no selection, no input and no cached textures (tests; a fresh player).
    static void Reset();
};

}  // namespace hollin::engine::ui
