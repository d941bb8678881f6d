/*
 * Keeps the screen size and the time of the last shake request in one process-local state. No
 * shake is ever advanced or ended: ShakeOffset works out the displacement from the time it is
 * given.
 */
#include "engine/app/screen.h"
#include "engine/base/process_local.h"
#include "engine/base/time.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace hollin::engine {

namespace {
struct ScreenState {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    double shake_from = -1;  // realtime of the last shake request; below 0: none
};
ScreenState& S() {
    static ProcessLocal<ScreenState> state{ProcessState::Stage::Engine};
    return *state;
}
}  // namespace

void Screen::Shake() {
    S().shake_from = Time::realtimeSinceStartup();
}

// Needs a time on the same clock as Time::realtimeSinceStartup. At t = 0 the offset is (0, 8); at
// t = 0.2 the fade is 0.5 and the phase 10 pi, giving about (0, -4).
Vector2 Screen::ShakeOffset(double realtime) {
    const double t = realtime - S().shake_from;
    if (S().shake_from < 0 || t < 0 || t >= kShakeSeconds) return {};
    const double fade = 1 - t / kShakeSeconds;
    constexpr double kTurnsPerSecond = 25;
    const double phase = t * kTurnsPerSecond * 2 * 3.14159265358979;
    // The factor 1.3 keeps the two axes out of step, so the view does not just circle.
    return {static_cast<float>(kShakePixels * fade * std::sin(phase)),
            static_cast<float>(kShakePixels * fade * std::cos(phase * 1.3))};
}

int Screen::width() {
    return S().width;
}

int Screen::height() {
    return S().height;
}

void Screen::SetResolution(int width, int height) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("screen size " + std::to_string(width) + " x " + std::to_string(height) +
                                    " is not positive");
    S().width = width;
    S().height = height;
}

}  // namespace hollin::engine
