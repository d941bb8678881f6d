#include "engine/app/screen.h"
#include "engine/base/process_local.h"

#include <stdexcept>
#include <string>

namespace hollin::engine {

namespace {
struct Size {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
};
Size& S() {
    static ProcessLocal<Size> size{ProcessState::Stage::Engine};
    return *size;
}
}  // namespace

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
    S() = {width, height};
}

}  // namespace hollin::engine
