#pragma once
// Headless snapshots: the UI canvases drawn into an RGBA image, as a player would show them.
//
// The screen is set to the requested size for the snapshot (and set back afterwards), the canvases
// are laid out, and every graphic is drawn in drawing order (see draw_list.h) over an opaque black
// background: rectangles and images (PNG textures decoded, scaled bilinearly), text rasterised
// at the positions the shaper gives layout, shadows and outlines beneath their graphics, masks
// clipping what lies under them (to their screen bounds), canvas-group alpha fading, and under the
// canvases the sprites that cameras see; rotated and mirrored graphics draw rotated and mirrored.
// Meshes and particles are not drawn. Main thread only.

#include <filesystem>

#include "engine/ui/painter.h"

namespace hollin::engine::ui {

class Snapshot {
  public:
    /// Draws the UI at width x height pixels. Throws std::invalid_argument for a size outside
    /// 1..PngLimits::kMaxSide per side or over PngLimits::kMaxPixels.
    static RgbaImage Render(int width, int height);
    /// Renders and writes a PNG file (atomically). Throws as Render, PngError, or
    /// std::filesystem::filesystem_error naming the file.
    static void WritePng(const std::filesystem::path& path, int width, int height);
};

}  // namespace hollin::engine::ui
