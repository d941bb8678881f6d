#pragma once
// The player's windowed front end: an SDL window of the screen size, drawn on the GPU, with real input.
//
// The window is resizable (a resize changes the screen size the UI lays out at) and high-DPI aware
// (the screen is the window's drawable size in pixels, and pointer positions are scaled to it).
// Closing it quits the game as Engine.Application.Quit(0) does. Each frame starts by feeding what the
// window received (mouse buttons, motion and wheel, touch fingers each on their own pointer, keys,
// typed and composed text) into the input queue the replay uses, and ends by drawing the UI's draw
// list and presenting it; with a record file, every event fed is also written there in the --input
// format, so a session played by hand replays headless. The screen sleep time-out setting keeps the
// desktop from blanking while it says NeverSleep, and Screen::Shake moves the view.
//
// SDL's accelerated renderer draws when there is one; without it, SDL's software renderer draws the
// same draw list (said once on standard error). Main thread only; one window at a time.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/ui/painter.h"

namespace hollin::app {

class WindowError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct WindowSettings {
    int width = 1280;
    int height = 720;
    /// Present in step with the display's vertical sync (the loop is then paced by presenting).
    bool vsync = false;
    /// Where the input received is written as replayable JSON lines; empty: not written.
    std::string record;
    std::string title = "Hollin";
};

class WindowFrontEnd {
  public:
    /// Opens the window and its renderer, and the record file. Throws WindowError with the reason.
    explicit WindowFrontEnd(const WindowSettings& settings);
    ~WindowFrontEnd();
    WindowFrontEnd(const WindowFrontEnd&) = delete;
    WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

    /// Feeds the window's events since the last call into the input queue (a frame hook, before the
    /// UI's: the events are applied in the same frame).
    void PumpEvents();
    /// Lays out and draws the UI and presents it (after each frame).
    void Present();
    /// A message shown over the game (a script that failed to load) until cleared with "".
    void ShowMessage(std::string text);
    /// The last presented picture, read back from the GPU (row 0 the top).
    engine::ui::RgbaImage LastPicture() const;

    /// Whether the renderer is the accelerated one, and its name.
    bool accelerated() const;
    std::string rendererName() const;
    /// Failures to write the record file (empty when it was written whole).
    const std::vector<std::string>& recordProblems() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace hollin::app
