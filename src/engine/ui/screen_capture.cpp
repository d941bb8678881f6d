/*
 * Keeps a queue of requested picture names and writes each as a PNG into the configured folder.
 * Configure installs a frame hook that empties the queue, Request only adds to it, and Finish
 * draws the remainder and removes the hook. All of them share one process-wide state, where
 * successes and failures are recorded until Reset.
 */
#include "engine/ui/screen_capture.h"

#include <stdexcept>

#include "engine/base/process_local.h"
#include "engine/scene/frame_hooks.h"
#include "engine/ui/png_codec.h"
#include "engine/ui/snapshot.h"

namespace hollin::engine::ui {

namespace {
namespace fs = std::filesystem;

constexpr std::size_t kMaxNameBytes = 128;

struct State {
    fs::path folder;
    int width = 0, height = 0;
    ScreenCapture::PictureSource source;
    int hook = 0;
    std::vector<std::string> queued;  // names, in request order, each once
    std::vector<fs::path> written;
    std::vector<std::string> failures;
};

void RemoveHook();

State& S() {
    static ProcessLocal<State> s{ProcessState::Stage::Engine, [](State& state) {
                                     RemoveHook();
                                     state = State{};
                                 }};
    return *s;
}

void DrawQueued() {
    State& s = S();
    std::vector<std::string> names;
    // Taking the queue out first means a request made while pictures are drawn waits for the next
    // round and does not disturb this loop.
    names.swap(s.queued);
    for (const std::string& name : names) {
        const fs::path path = s.folder / name;
        // Each picture has its own try, so one failure is recorded and the remaining names are
        // still drawn.
        try {
            if (s.source)
                WritePngFile(path, s.source());
            else
                Snapshot::WritePng(path, s.width, s.height);
            s.written.push_back(path);
        } catch (const std::exception& e) {
            s.failures.push_back(name + ": " + e.what());
        }
    }
}

void RemoveHook() {
    State& s = S();
    if (s.hook) FrameHooks::Remove(s.hook);
    // Zero stands for no hook, which makes a second call harmless.
    s.hook = 0;
}
}  // namespace

bool ScreenCapture::IsPlainPngName(std::string_view name) {
    // The length test comes first so that `size() - 4` cannot wrap; a bare ".png" is refused.
    if (name.size() <= 4 || name.size() > kMaxNameBytes || name.substr(name.size() - 4) != ".png")
        return false;
    if (name.front() == '.') return false;  // no hidden files, no "..png"
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

void ScreenCapture::Configure(const fs::path& folder, int width, int height, PictureSource source) {
    // Earlier settings, queue and records go even when the new folder is empty. If creating the
    // folder throws, captures stay off.
    Reset();
    if (folder.empty()) return;
    fs::create_directories(folder);
    State& s = S();
    s.folder = folder;
    s.width = width;
    s.height = height;
    s.source = std::move(source);
    s.hook = FrameHooks::Add(
        [] {
            if (!S().queued.empty()) DrawQueued();
        },
        "screen capture");
}

bool ScreenCapture::Request(std::string_view file_name) {
    // Checked before the folder, so a bad name throws even while captures are off.
    if (!IsPlainPngName(file_name))
        throw std::invalid_argument(
            "a screenshot is named by a plain file name ending in \".png\" (letters, "
            "digits, '_', '-', '.'), not '" +
            std::string(file_name.substr(0, kMaxNameBytes)) + "'");
    State& s = S();
    if (s.folder.empty()) return false;
    for (const std::string& queued : s.queued)
        if (queued == file_name) return true;
    s.queued.emplace_back(file_name);
    return true;
}

std::vector<std::string> ScreenCapture::Finish() {
    if (!S().folder.empty()) DrawQueued();
    RemoveHook();
    return S().failures;
}

const std::vector<fs::path>& ScreenCapture::Written() {
    return S().written;
}

void ScreenCapture::Reset() {
    // The hook's id lives in the state, so the hook must go before the state is cleared.
    RemoveHook();
    S() = State{};
}

}  // namespace hollin::engine::ui
