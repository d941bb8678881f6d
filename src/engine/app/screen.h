#pragma once
// The screen the player draws to. Headless, nothing is drawn, but cameras still map between screen
// pixels and the world, so the screen keeps a size: 1280 x 720 pixels unless set. Pixel (0, 0) is the
// bottom-left corner; y grows upward. Main thread only.

#include "engine/base/math.h"

namespace hollin::engine {

class Screen {
  public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    static int width();
    static int height();
    /// Throws std::invalid_argument unless both sizes are positive.
    static void SetResolution(int width, int height);
    /// Shakes the view for kShakeSeconds of real time from now (a window moves its picture by
    /// ShakeOffset; headless nothing moves). A shake asked for during one runs from the new request.
    static void Shake();
    /// The view's displacement in pixels at `realtime` seconds since start-up: a decaying wobble
    /// while a shake runs, (0, 0) otherwise.
    static Vector2 ShakeOffset(double realtime);
    static constexpr double kShakeSeconds = 0.4;
    static constexpr float kShakePixels = 8;
};

}  // namespace hollin::engine
