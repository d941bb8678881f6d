#include "engine/app/screen.h"
#include "engine/base/process_state.h"

#include <stdexcept>
#include <string>

namespace hollin::engine {

namespace {
int g_width = Screen::kDefaultWidth;
int g_height = Screen::kDefaultHeight;
}  // namespace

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
}

}  // namespace hollin::engine
