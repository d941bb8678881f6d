#include "engine/app/screen.h"
#include "engine/base/process_state.h"
#include "engine/base/time.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace hollin::engine {

namespace {
int g_width = Screen::kDefaultWidth;
int g_height = Screen::kDefaultHeight;
double g_shake_from = -1;  // realtime of the last shake request; below 0: none
}  // namespace

void Screen::Shake() {
    g_shake_from = Time::realtimeSinceStartup();
}

Vector2 Screen::ShakeOffset(double realtime) {
    const double t = realtime - g_shake_from;
    if (g_shake_from < 0 || t < 0 || t >= kShakeSeconds) return {};
    const double fade = 1 - t / kShakeSeconds;
    constexpr double kTurnsPerSecond = 25;
    const double phase = t * kTurnsPerSecond * 2 * 3.14159265358979;
    return {static_cast<float>(kShakePixels * fade * std::sin(phase)),
            static_cast<float>(kShakePixels * fade * std::cos(phase * 1.3))};
}

int Screen::width() {
    return g_width;
}

int Screen::height() {
    return g_height;
}

void Screen::SetResolution(int width, int height) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("screen size " + std::to_string(width) + " x " + std::to_string(height) +
                                    " is not positive");
    g_width = width;
    g_height = height;
}

namespace {
const ProcessState::Registration kReset{ProcessState::Stage::Engine, [] { Screen::Reset(); }};
}  // namespace

void Screen::Reset() {
    g_width = kDefaultWidth;
    g_height = kDefaultHeight;
    g_shake_from = -1;
}

}  // namespace hollin::engine
