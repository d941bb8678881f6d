#pragma once
// Screenshots a running game asks for by file name (Engine.ScreenCapture.CaptureScreenshot), so that
// a headless run can keep pictures of the screens it reaches whatever frame it reaches them on.
//
// The player names the folder they go to (--snapshot-dir); without one, requests are refused and the
// caller is told so. A request made during frame N is drawn at the start of frame N+1, before that
// frame's input and layout: the picture shows what frame N left on the screen. Requests still queued
// when the loop ends are drawn by Finish. The picture is the software painter's drawing of the UI at
// the configured size, or what a picture source gives (a window's last presented picture, which is
// the same frame as the GPU drew it). File names are plain names ending in ".png" (letters,
// digits, '_', '-', '.'; no folder parts), so a script cannot write outside the folder; a name asked
// for twice before it is drawn is drawn once. Main thread only.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/painter.h"

namespace hollin::engine::ui {

class ScreenCapture {
  public:
    /// What is on the screen now; throws (std::exception) when there is no picture to give.
    using PictureSource = std::function<RgbaImage()>;

    /// Where pictures go and their size; installs the frame hook that draws them. An empty folder
    /// switches captures off. Creates the folder. With a source, pictures are the source's instead
    /// of the software painter's at width x height.
    static void Configure(const std::filesystem::path& folder, int width, int height,
                          PictureSource source = {});
    /// Queues a picture. Returns false when no folder is configured. Throws std::invalid_argument for
    /// a name that is not a plain "*.png" file name.
    static bool Request(std::string_view file_name);
    /// Draws what is still queued and removes the hook. Returns the failures ("name: why"), which
    /// also include those of earlier frames.
    static std::vector<std::string> Finish();
    /// The pictures written so far, in order (full paths).
    static const std::vector<std::filesystem::path>& Written();
    /// Forgets the folder, the queue and the record (process reset).
    static void Reset();

    /// Whether `name` is acceptable as a picture's file name.
    static bool IsPlainPngName(std::string_view name);
};

}  // namespace hollin::engine::ui
