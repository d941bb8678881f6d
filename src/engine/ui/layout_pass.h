#pragma once
// The layout pass: sizes every root canvas to the screen and runs the automatic layout of every
// canvas tree (elements report bottom-up, controllers act top-down, widths before heights). The UI
// frame hook runs it at the start of every frame, before input is applied; snapshots run it before
// drawing. Inactive objects are skipped. Main thread only.

namespace hollin::engine::ui {

class LayoutPass {
  public:
    static void Run();
};

}  // namespace hollin::engine::ui
