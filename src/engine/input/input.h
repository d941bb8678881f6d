#pragma once
// Input: mouse, touches, keys, named axes and the gyroscope, all injected.
//
// Headless, nothing reads a device. Tests, the input replay and scripts queue events with Queue; the
// queue is applied at the start of the next frame by BeginFrame (the UI frame hook calls it), in the
// order queued, so "went down this frame" and "typed this frame" mean the same on every run. Each
// applied event is also handed to the event listener (the UI event system) at the moment it is
// applied, so a press and a release queued for one frame make a click on that frame.
//
// Pointer 0 is the mouse and the first touch at once; pointers 1..kMaxPointers-1 are further touches.
// Screen positions are pixels from the bottom-left corner. Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/base/math.h"

namespace hollin::engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    /// Movement since the previous frame.
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;

    // Scripts receive a touch as a table of these fields.
    static constexpr auto kFieldRecord =
        std::make_tuple(std::pair{"fingerId", &Touch::fingerId}, std::pair{"position", &Touch::position},
                        std::pair{"deltaPosition", &Touch::deltaPosition}, std::pair{"phase", &Touch::phase});
};

/// A key: its name as Input reads it ("page up") and as scripts' KeyCode constants call it
/// (KeyCode.PageUp).
struct KeyCode {
    std::string code;
    std::string key;
};

/// The device's rotation sensor, as injected.
struct Gyroscope {
    bool enabled = false;
    /// Radians per second about the device's x, y and z axes.
    Vector3 rotationRate;
    Vector3 rotationRateUnbiased;
    Quaternion attitude;
    Vector3 gravity{0, -1, 0};
};

struct InputEvent {
    enum class Kind { PointerDown, PointerUp, PointerMove, Scroll, KeyDown, KeyUp, Text };
    Kind kind = Kind::PointerMove;
    int pointer = 0;
    /// Mouse button of a press or release of pointer 0 (0 left, 1 right, 2 middle); touches are 0.
    int button = 0;
    Vector2 position;
    /// Scroll amount (wheel notches; y up).
    Vector2 scroll;
    /// A key name (IsKeyName) for key events.
    std::string key;
    /// UTF-8 characters for a text event.
    std::string text;
};

/// An event and the frame (from 1) at whose start it is fed in.
struct ScriptedInput {
    int64_t frame = 1;
    InputEvent event;
};

class Input {
  public:
    static constexpr int kMaxPointers = 10;
    static constexpr int kMouseButtons = 3;

    // ---- Reading ----
    static Vector3 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    /// Scrolled this frame.
    static Vector2 mouseScrollDelta();

    /// Touches down this frame, or released this frame (phase Ended), in finger order.
    static int touchCount();
    /// Throws std::out_of_range for an index outside 0..touchCount()-1.
    static Touch GetTouch(int index);

    /// Held now / pressed this frame / released this frame. A name that is not a key reads false.
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static bool anyKey();
    /// The characters typed this frame (UTF-8).
    static const std::string& inputString();

    /// Named axes: "Horizontal" and "Vertical" from the arrow keys and A/D, W/S (-1, 0 or 1);
    /// "Mouse X" and "Mouse Y" from the mouse movement of this frame (0.1 per pixel); "Mouse
    /// ScrollWheel" from this frame's scroll (0.1 per notch). A value set with SetAxis replaces the
    /// device reading until ClearAxis. Unknown names read 0.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name) { return GetAxis(name); }
    static void SetAxis(std::string name, float value);
    static void ClearAxis(std::string_view name);

    static Gyroscope& gyro();

    /// Every key: "a".."z" (KeyCode.A..Z), "0".."9" (Alpha0..9), "f1".."f12" (F1..F12), "space",
    /// "return", "enter" (KeypadEnter), "backspace", "delete", "tab", "escape", "up", "down", "left",
    /// "right" (the arrows), "home", "end", "page up", "page down", "insert", "left shift", "right
    /// shift", "left ctrl", "right ctrl", "left alt" and "right alt".
    static const std::vector<KeyCode>& KeyCodes();
    /// Whether a key name is one of KeyCodes().
    static bool IsKeyName(std::string_view name);

    // ---- Injection ----
    /// Queues an event for the start of the next frame. Throws std::invalid_argument for a pointer
    /// outside 0..kMaxPointers-1, a button outside 0..2, or an unknown key name.
    static void Queue(InputEvent event);
    /// Sees every event as BeginFrame applies it (the UI event system). One listener; empty removes.
    static void SetEventListener(std::function<void(const InputEvent&)> listener);
    /// Ends the previous frame's "this frame" states and applies the queued events. Called once per
    /// frame, at its start.
    static void BeginFrame();
    /// Events to queue by frame number (the input replay): at the start of each frame, before the
    /// queue is applied, every event whose frame has come is queued. Replaces an earlier replay.
    static void SetReplay(std::vector<ScriptedInput> events_in_frame_order);
    /// Replay events not yet fed.
    static size_t ReplayRemaining();
    /// Pointer state, for the event system.
    static bool PointerHeld(int pointer);
    static Vector2 PointerPosition(int pointer);

    /// Back to no input at all (tests; a fresh player). Keeps the event listener.
    static void Reset();
};

}  // namespace hollin::engine
