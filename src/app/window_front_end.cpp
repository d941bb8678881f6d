/*
 * Runs an SDL window as the game's display and input source. SDL events drained by PumpEvents go
 * to Impl::Handle, which turns positions into screen pixels and passes input through Feed, where
 * it is optionally recorded and then queued for the engine. Present goes the other way: it lays
 * out the UI, paints the draw list into an off-screen texture, and copies that texture to the
 * window. Both directions share the Impl state, above all the finger-to-pointer map and the
 * texture with its size. The constructor must succeed in full before either is called, and it
 * switches on global engine and SDL settings that the destructor switches back.
 */
#include "app/window_front_end.h"

#include <SDL.h>

#include "engine/base/sdl_library.h"

#include <array>
#include <fstream>
#include <unordered_map>

#include <fmt/format.h>

#include "app/log_output.h"
#include "engine/app/application.h"
#include "engine/app/screen.h"
#include "engine/base/frame_phases.h"
#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/gpu_renderer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_pass.h"
#include "engine/ui/text.h"

namespace hollin::app {

namespace {
using engine::Input;
using engine::InputEvent;

/// The input queue's name of an SDL key, or "" for a key it has no name for.
std::string KeyName(SDL_Keycode key) {
    // Letters and digits have consecutive SDL key codes, so the offset from the first gives the
    // character: SDLK_c is 2 past SDLK_a and yields "c".
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>('a' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
    // The function keys F1 to F12 are consecutive too, but the names count from 1: SDLK_F5 is 4
    // past SDLK_F1 and yields "f5".
    if (key >= SDLK_F1 && key <= SDLK_F12) return "f" + std::to_string(1 + (key - SDLK_F1));
    static const std::unordered_map<SDL_Keycode, const char*> names{
        {SDLK_SPACE, "space"},
        {SDLK_RETURN, "return"},
        {SDLK_KP_ENTER, "enter"},
        {SDLK_BACKSPACE, "backspace"},
        {SDLK_DELETE, "delete"},
        {SDLK_TAB, "tab"},
        {SDLK_ESCAPE, "escape"},
        {SDLK_UP, "up"},
        {SDLK_DOWN, "down"},
        {SDLK_LEFT, "left"},
        {SDLK_RIGHT, "right"},
        {SDLK_HOME, "home"},
        {SDLK_END, "end"},
        {SDLK_PAGEUP, "page up"},
        {SDLK_PAGEDOWN, "page down"},
        {SDLK_INSERT, "insert"},
        {SDLK_LSHIFT, "left shift"},
        {SDLK_RSHIFT, "right shift"},
        {SDLK_LCTRL, "left ctrl"},
        {SDLK_RCTRL, "right ctrl"},
        {SDLK_LALT, "left alt"},
        {SDLK_RALT, "right alt"},
    };
    // The empty result makes Handle drop the key event, so a key missing from this table never
    // reaches the game or the record.
    const auto it = names.find(key);
    return it == names.end() ? std::string() : it->second;
}

/// The mouse button's number in the input queue, or -1 for one it does not know.
int Button(Uint8 sdl_button) {
    switch (sdl_button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            // Handle drops the event on a negative number, so side buttons do not act as one of
            // the three known ones.
            return -1;
    }
}

// These deleters let unique_ptr own the SDL handles; unique_ptr does not call them for a null
// handle, so a failed creation needs no clean-up.
struct WindowDeleter {
    void operator()(SDL_Window* w) const { engine::Sdl().SDL_DestroyWindow(w); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { engine::Sdl().SDL_DestroyRenderer(r); }
};
struct TextureDeleter {
    void operator()(SDL_Texture* t) const { engine::Sdl().SDL_DestroyTexture(t); }
};

/// SDL's video subsystem, started with the first window and left to the process's exit: quitting it
/// closes the display connection and unloads the GL driver, whose leftover allocations the leak
/// checker of a sanitizer build then cannot even name. Throws WindowError when there is no display.
void StartVideo() {
    static bool started = false;
    if (started) return;
    // The hints come before the subsystem starts, because SDL may read a hint only while it
    // initialises.
    engine::Sdl().SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    engine::Sdl().SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // Touches are fingers of their own here, not a second mouse.
    engine::Sdl().SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    engine::Sdl().SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (engine::Sdl().SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw WindowError(std::string("no display to open a window on: ") + engine::Sdl().SDL_GetError());
    // Held for the same reason: the driver stays loaded when the last window closes.
    engine::Sdl().SDL_GL_LoadLibrary(nullptr);
    // Set only after a successful start, so a WindowError thrown above leaves the next window free
    // to try again.
    started = true;
}
}  // namespace

// Caps the list of events that could not be formatted, so a long session with a recurring failure
// does not grow it without limit. The single entry for a failed write is added even when the cap
// is reached.
constexpr std::size_t kMaxRecordProblems = 20;

// Members are destroyed in reverse order of declaration, which the SDL handles rely on: the GPU
// painter goes first, then the texture, then the renderer that made it, then the window. Keep that
// order when adding or moving members.
struct WindowFrontEnd::Impl {
    std::unique_ptr<SDL_Window, WindowDeleter> window;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer;
    // The picture is drawn here and copied to the window, so it can be read back after presenting.
    std::unique_ptr<SDL_Texture, TextureDeleter> picture;
    // The size the texture was created with. LastPicture sizes its buffer from it, not from the
    // screen, which may have been resized since the last drawing.
    int picture_w = 0, picture_h = 0;
    std::unique_ptr<engine::ui::GpuRenderer> gpu;
    bool accelerated = false;
    std::string renderer_name;

    std::ofstream record;
    std::string record_path;
    std::vector<std::string> record_problems;

    // SDL finger ids → input pointers; pointer 0 is shared with the mouse.
    std::unordered_map<SDL_FingerID, int> fingers;
    // Follows the left button only. While it is down, FreePointer does not hand pointer 0 to a new
    // finger.
    bool mouse_held = false;
    int screen_saver = 0;  // 0 unknown, 1 allowed, -1 held off

    engine::Ref<engine::SceneObject> message_overlay;
    std::string message;

    /// Window points → screen pixels (y up from the bottom).
    engine::Vector2 ToScreen(float x, float y) const {
        // Adding half a point aims at the middle of the point before scaling. With an 800x600
        // window and a 1600x1200 screen both factors are 2, so point (0, 0) becomes (1, 1199),
        // near the top left corner. A window size of zero falls back to a factor of 1 and avoids
        // dividing by zero.
        int ww = 0, wh = 0;
        engine::Sdl().SDL_GetWindowSize(window.get(), &ww, &wh);
        const float sx = ww > 0 ? static_cast<float>(engine::Screen::width()) / ww : 1;
        const float sy = wh > 0 ? static_cast<float>(engine::Screen::height()) / wh : 1;
        return {(x + 0.5f) * sx, static_cast<float>(engine::Screen::height()) - (y + 0.5f) * sy};
    }

    // The one way into the input queue for everything Handle receives, so a record holds the same
    // events the game gets. Writing comes first because the event is moved into the queue at the
    // end.
    void Feed(InputEvent e) {
        if (record.is_open()) {
            try {
                record << engine::FormatInputLine({engine::Time::frameCount(), e}) << '\n';
                // Flushing after each event brings a write error to light at once and leaves
                // earlier events in the file if the process dies.
                record.flush();
                if (!record) {
                    record_problems.push_back(record_path + ": cannot be written; recording stopped");
                    // Closing makes is_open() false, so later events skip the recording and the
                    // problem is reported once.
                    record.close();
                }
            } catch (const std::exception& ex) {
                // The event itself still plays; only a replay of this session would miss it.
                if (record_problems.size() < kMaxRecordProblems)
                    record_problems.push_back(std::string("an event was not recorded: ") + ex.what());
            }
        }
        Input::Queue(std::move(e));
    }

    void Pointer(InputEvent::Kind kind, int pointer, int button, engine::Vector2 at) {
        InputEvent e;
        e.kind = kind;
        e.pointer = pointer;
        e.button = button;
        e.position = at;
        Feed(std::move(e));
    }

    /// The lowest free pointer for a new finger (0 only while the mouse is not pressed), or -1.
    int FreePointer() const {
        // Tries pointers in rising order and compares each with those held by fingers. With the
        // mouse pressed and one finger on pointer 1, the search starts at 1 and returns 2.
        for (int p = mouse_held ? 1 : 0; p < Input::kMaxPointers; ++p) {
            bool used = false;
            for (const auto& [id, pointer] : fingers) used = used || pointer == p;
            if (!used) return p;
        }
        return -1;
    }

    void FollowDrawableSize() {
        int w = 0, h = 0;
        // A failed query or an empty size keeps the previous screen size, so the UI is never laid
        // out at zero by this path.
        if (engine::Sdl().SDL_GetRendererOutputSize(renderer.get(), &w, &h) != 0 || w <= 0 || h <= 0) return;
        if (w != engine::Screen::width() || h != engine::Screen::height())
            engine::Screen::SetResolution(w, h);
    }

    void Handle(const SDL_Event& ev) {
        switch (ev.type) {
            case SDL_QUIT:
                engine::Application::Quit(0);
                break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) FollowDrawableSize();
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // Mouse events that SDL derives from a touch are skipped here and below; the
                // finger cases already deliver that touch, and it would otherwise count twice.
                if (ev.button.which == SDL_TOUCH_MOUSEID) break;
                const int b = Button(ev.button.button);
                if (b < 0) break;
                const bool down = ev.type == SDL_MOUSEBUTTONDOWN;
                if (b == 0) mouse_held = down;
                Pointer(down ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp, 0, b,
                        ToScreen(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)));
                break;
            }
            case SDL_MOUSEMOTION:
                if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
                Pointer(InputEvent::Kind::PointerMove, 0, 0,
                        ToScreen(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)));
                break;
            case SDL_MOUSEWHEEL: {
                if (ev.wheel.which == SDL_TOUCH_MOUSEID) break;
                InputEvent e;
                e.kind = InputEvent::Kind::Scroll;
                // A flipped wheel reports its amounts with the opposite sign; multiplying by -1
                // undoes that, so a preciseY of 1.5 is queued as -1.5.
                const float flip = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                e.scroll = {flip * ev.wheel.preciseX, flip * ev.wheel.preciseY};
                int mx = 0, my = 0;
                // The scroll position is taken from the mouse's current state, in window points,
                // and converted like the other positions.
                engine::Sdl().SDL_GetMouseState(&mx, &my);
                e.position = ToScreen(static_cast<float>(mx), static_cast<float>(my));
                Feed(std::move(e));
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int ww = 0, wh = 0;
                engine::Sdl().SDL_GetWindowSize(window.get(), &ww, &wh);
                // SDL gives finger positions as fractions of the window, while ToScreen expects
                // points and adds a half; subtracting a half first cancels that. In a window 800
                // points wide, x = 0.5 gives 399.5, which ToScreen takes as 400, the exact middle.
                const engine::Vector2 at = ToScreen(ev.tfinger.x * static_cast<float>(ww) - 0.5f,
                                                    ev.tfinger.y * static_cast<float>(wh) - 0.5f);
                auto it = fingers.find(ev.tfinger.fingerId);
                if (ev.type == SDL_FINGERDOWN) {
                    // A second down for a finger already followed is ignored, so it keeps its
                    // pointer and the game sees one press.
                    if (it != fingers.end()) break;
                    const int p = FreePointer();
                    if (p < 0) break;  // more fingers than pointers: the extra ones are not followed
                    fingers.emplace(ev.tfinger.fingerId, p);
                    Pointer(InputEvent::Kind::PointerDown, p, 0, at);
                } else if (it != fingers.end()) {
                    // Copied before the erase below, which invalidates the iterator. Erasing frees
                    // the pointer for the next finger. A move or release of a finger that never
                    // got a pointer does not reach this branch.
                    const int p = it->second;
                    if (ev.type == SDL_FINGERUP) fingers.erase(it);
                    Pointer(
                        ev.type == SDL_FINGERUP ? InputEvent::Kind::PointerUp : InputEvent::Kind::PointerMove,
                        p, 0, at);
                }
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Auto-repeat is dropped, so holding a key queues one KeyDown. Repeated characters
                // still arrive as text input events.
                if (ev.key.repeat) break;
                std::string name = KeyName(ev.key.keysym.sym);
                if (name.empty()) break;
                InputEvent e;
                e.kind = ev.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
                e.key = std::move(name);
                Feed(std::move(e));
                break;
            }
            case SDL_TEXTINPUT: {
                // What the input method composed arrives here whole, in UTF-8.
                InputEvent e;
                e.kind = InputEvent::Kind::Text;
                e.text = ev.text.text;
                if (!e.text.empty()) Feed(std::move(e));
                break;
            }
            default:
                break;
        }
    }

    void FollowSleepSetting() {
        // -1 is NeverSleep; anything else leaves blanking to the desktop.
        const int wanted = engine::Application::sleepTimeout() == -1 ? -1 : 1;
        if (wanted == screen_saver) return;
        screen_saver = wanted;
        if (wanted < 0)
            engine::Sdl().SDL_DisableScreenSaver();
        else
            engine::Sdl().SDL_EnableScreenSaver();
    }

    void EnsurePicture(int w, int h) {
        if (picture && picture_w == w && picture_h == h) return;
        // The new texture is made before reset releases the old one. If creation fails, the old
        // one is released as well and picture is null, so the next call tries again whatever the
        // stored size says.
        picture.reset(engine::Sdl().SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_RGBA32,
                                                      SDL_TEXTUREACCESS_TARGET, w, h));
        if (!picture)
            throw WindowError(std::string("the window's picture cannot be made: ") +
                              engine::Sdl().SDL_GetError());
        picture_w = w;
        picture_h = h;
    }

    /// Keeps the message overlay in step with `message`: a root canvas above every other, not
    /// taking pointer input, kept across scene loads and made again if a reboot took it.
    void FollowMessage() {
        if (message.empty()) {
            if (message_overlay) engine::DestroyImmediate(message_overlay);
            message_overlay = {};
            return;
        }
        if (message_overlay) return;
        using namespace engine::ui;
        auto root = engine::SceneObject::Create("Hollin message", engine::TransformKind::Rect);
        auto canvas = root->AddComponent<Canvas>();
        canvas->sortingOrder = 32767;
        auto panel = engine::SceneObject::Create("Panel", engine::TransformKind::Rect);
        panel->transform()->SetParent(root->transform(), false);
        engine::RectTransform& r = *panel->rectTransform();
        // The anchors span the full width and the lower half of the height, and a zero size delta
        // adds nothing, so the panel fills the bottom half of the canvas.
        r.SetAnchorMin({0, 0});
        r.SetAnchorMax({1, 0.5f});
        r.SetSizeDelta({0, 0});
        auto back = panel->AddComponent<Image>();
        back->color = {0.35f, 0.02f, 0.02f, 0.92f};
        back->raycastTarget = false;
        auto label = engine::SceneObject::Create("Text", engine::TransformKind::Rect);
        label->transform()->SetParent(panel->transform(), false);
        engine::RectTransform& lr = *label->rectTransform();
        lr.SetAnchorMin({0, 0});
        lr.SetAnchorMax({1, 1});
        // With anchors stretched over the whole panel, a negative delta makes the label 32 units
        // smaller than the panel in width and in height.
        lr.SetSizeDelta({-32, -32});
        auto text = label->AddComponent<Text>();
        text->text = message;
        text->fontSize = 16;
        text->color = {1, 0.92f, 0.85f, 1};
        text->raycastTarget = false;
        engine::DontDestroyOnLoad(*root);
        message_overlay = root;
    }
};

WindowFrontEnd::WindowFrontEnd(const WindowSettings& s) {
    StartVideo();
    // If a later step throws, the destructor of this class does not run, but impl_ is already
    // built and releases whatever it holds. That is why text input and batch mode are switched
    // only after the last WindowError below.
    impl_ = std::make_unique<Impl>();
    Impl& m = *impl_;
    m.window.reset(engine::Sdl().SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                                  SDL_WINDOWPOS_CENTERED, s.width, s.height,
                                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!m.window)
        throw WindowError(std::string("the window cannot be opened: ") + engine::Sdl().SDL_GetError());
    const Uint32 vsync = s.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    // Render-target support is asked for here and in the fallback, because Present draws into a
    // texture and not straight to the window.
    m.renderer.reset(engine::Sdl().SDL_CreateRenderer(
        m.window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsync));
    if (!m.renderer) {
        LogOutput::Message(
            fmt::format("--window: no accelerated renderer ({}); drawing with the software renderer",
                        engine::Sdl().SDL_GetError()));
        m.renderer.reset(engine::Sdl().SDL_CreateRenderer(
            m.window.get(), -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE));
    }
    if (!m.renderer)
        throw WindowError(std::string("the window has no renderer: ") + engine::Sdl().SDL_GetError());
    SDL_RendererInfo info{};
    // What the renderer reports decides, not which attempt succeeded. Since info starts zeroed, a
    // failed query leaves the accelerated flag false and the name "?".
    engine::Sdl().SDL_GetRendererInfo(m.renderer.get(), &info);
    m.accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    m.renderer_name = info.name ? info.name : "?";
    m.gpu = std::make_unique<engine::ui::GpuRenderer>(m.renderer.get());
    if (!s.record.empty()) {
        m.record_path = s.record;
        // Truncation replaces an earlier recording at the same path, and binary mode keeps each
        // line ending a single '\n' on every platform.
        m.record.open(s.record, std::ios::binary | std::ios::trunc);
        if (!m.record) throw WindowError("--record " + s.record + ": cannot be written");
    }
    // The screen must match the drawable before the first frame: on a display with a scale of 2, a
    // window of 1280x720 points can have 2560x1440 pixels.
    m.FollowDrawableSize();
    engine::Sdl().SDL_StartTextInput();
    engine::Application::SetBatchMode(false);
}

WindowFrontEnd::~WindowFrontEnd() {
    // The body runs before impl_ is destroyed, so the window still exists while the global
    // settings are put back. The overlay is destroyed explicitly because it is marked to survive
    // scene loads.
    engine::Sdl().SDL_StopTextInput();
    engine::Sdl().SDL_EnableScreenSaver();
    engine::Application::SetBatchMode(true);
    if (impl_->message_overlay) engine::DestroyImmediate(impl_->message_overlay);
}

void WindowFrontEnd::PumpEvents() {
    SDL_Event ev;
    while (engine::Sdl().SDL_PollEvent(&ev)) impl_->Handle(ev);
    // Checked on every pump, since the game may change the time-out at any moment.
    impl_->FollowSleepSetting();
}

void WindowFrontEnd::Present() {
    // Drawing between two frames counts in the profile for the frame that follows.
    const engine::FramePhases::Scope phase(engine::FramePhase::Drawing);
    Impl& m = *impl_;
    // Done before the layout pass, so a new overlay is placed and drawn in this same picture.
    m.FollowMessage();
    const int w = engine::Screen::width(), h = engine::Screen::height();
    m.EnsurePicture(w, h);
    // Everything up to EndFrame is drawn into the texture; without this switch it would go
    // directly to the window and LastPicture would have nothing to read.
    engine::Sdl().SDL_SetRenderTarget(m.renderer.get(), m.picture.get());
    // Layout has to finish before BuildDrawList below, which would otherwise work from the
    // positions of the previous layout.
    engine::ui::LayoutPass::Run();
    m.gpu->BeginFrame(w, h, engine::Screen::ShakeOffset(engine::Time::realtimeSinceStartup()));
    engine::ui::PaintDrawList(*m.gpu, engine::ui::BuildDrawList());
    m.gpu->EndFrame();
    // A null target means the window again. The copy with two null rectangles then stretches the
    // whole texture over the whole window.
    engine::Sdl().SDL_SetRenderTarget(m.renderer.get(), nullptr);
    engine::Sdl().SDL_RenderCopy(m.renderer.get(), m.picture.get(), nullptr, nullptr);
    engine::Sdl().SDL_RenderPresent(m.renderer.get());
}

void WindowFrontEnd::ShowMessage(std::string text) {
    impl_->message = std::move(text);
    // Applied at once, so the overlay is created or removed without waiting for the next Present.
    impl_->FollowMessage();
}

engine::ui::RgbaImage WindowFrontEnd::LastPicture() const {
    Impl& m = *impl_;
    if (!m.picture) throw WindowError("nothing has been drawn in the window yet");
    // Pixels are read from the current render target, so the texture is selected for the read and
    // the window is restored before the result is checked; a failure therefore does not leave
    // later drawing aimed at the texture.
    engine::Sdl().SDL_SetRenderTarget(m.renderer.get(), m.picture.get());
    engine::ui::RgbaImage image(m.picture_w, m.picture_h);
    // The last argument is the length of a row in bytes, at four bytes per pixel: a picture 1280
    // wide has rows of 5120 bytes.
    const int rc = engine::Sdl().SDL_RenderReadPixels(m.renderer.get(), nullptr, SDL_PIXELFORMAT_RGBA32,
                                                      image.pixels.data(), m.picture_w * 4);
    engine::Sdl().SDL_SetRenderTarget(m.renderer.get(), nullptr);
    if (rc != 0)
        throw WindowError(std::string("the window's picture cannot be read: ") +
                          engine::Sdl().SDL_GetError());
    return image;
}

bool WindowFrontEnd::accelerated() const {
    return impl_->accelerated;
}

std::string WindowFrontEnd::rendererName() const {
    return impl_->renderer_name;
}

const std::vector<std::string>& WindowFrontEnd::recordProblems() const {
    // The reference points into impl_, so it is valid only while this object lives, and the list
    // may still grow as more events are pumped.
    return impl_->record_problems;
}

}  // namespace hollin::app
