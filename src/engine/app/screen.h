#pragma once
// The screen the player draws to. Headless, nothing is drawn, but cameras still map between screen
// pixels and the world, so the screen keeps a size: 1280 x 720 pixels unless set. Pixel (0, 0) is the
// bottom-left corner; y grows upward. Main thread only.

namespace hollin::engine {

class Screen {
  public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    static int width();
    static int height();
    /// Throws std::invalid_argument unless both sizes are positive.
    static void SetResolution(int width, int height);
};

}  // namespace hollin::engine
