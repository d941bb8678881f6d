/*
 * Draws the UI off screen by borrowing the global screen size: it sets the requested size, runs
 * layout, paints the draw list into an image, then restores the size and lays out again. Layout
 * must come before the draw list is built, and the restoring is tied to a scope so that it also
 * happens when drawing throws.
 */
#include "engine/ui/snapshot.h"

#include <stdexcept>
#include <string>

#include "engine/app/screen.h"
#include "engine/base/frame_phases.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/draw_target.h"
#include "engine/ui/layout_pass.h"
#include "engine/ui/png_codec.h"

namespace hollin::engine::ui {

namespace {
/// Sets the screen size for a scope and puts it back (with the layout that goes with it).
class ScreenSizeScope {
  public:
    // The members take the old size before the body changes it.
    ScreenSizeScope(int w, int h) : w_(Screen::width()), h_(Screen::height()) { Screen::SetResolution(w, h); }
    ~ScreenSizeScope() {
        // At an unchanged size the second layout is skipped.
        if (w_ == Screen::width() && h_ == Screen::height()) return;
        Screen::SetResolution(w_, h_);
        LayoutPass::Run();
    }
    ScreenSizeScope(const ScreenSizeScope&) = delete;
    ScreenSizeScope& operator=(const ScreenSizeScope&) = delete;

  private:
    int w_, h_;
};
}  // namespace

RgbaImage Snapshot::Render(int width, int height) {
    // The product is taken in 64 bits, as two large sides could overflow an int before the
    // comparison.
    if (width <= 0 || height <= 0 || width > PngLimits::kMaxSide || height > PngLimits::kMaxSide ||
        static_cast<std::int64_t>(width) * height > PngLimits::kMaxPixels)
        throw std::invalid_argument("snapshot size " + std::to_string(width) + " x " +
                                    std::to_string(height) + " is outside 1.." +
                                    std::to_string(PngLimits::kMaxSide) + " per side");
    const FramePhases::Scope phase(FramePhase::Drawing);
    // Must outlive the layout and the drawing below; its destructor runs as Render returns.
    ScreenSizeScope screen(width, height);
    LayoutPass::Run();
    RgbaImage image(width, height, Color{0, 0, 0, 1});
    Painter painter(image);
    PainterTarget target(painter);
    PaintDrawList(target, BuildDrawList());
    return image;
}

void Snapshot::WritePng(const std::filesystem::path& path, int width, int height) {
    // Render opens its own scope inside this one.
    const FramePhases::Scope phase(FramePhase::Drawing);  // the encoding too
    WritePngFile(path, Render(width, height));
}

}  // namespace hollin::engine::ui
