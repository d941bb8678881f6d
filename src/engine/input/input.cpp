/*
 * Turns queued and scripted input events into state that game code can poll for the length of a
 * frame. Queue validates an event and holds it; BeginFrame clears the previous frame's
 * transitions, adds the replay events that are due and applies everything in order. The query
 * methods then read the one shared State, so their answers change when BeginFrame runs, not when
 * an event is queued. Axis overrides and the gyroscope bypass the queue and take effect at once.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>

#include "engine/base/process_local.h"
#include "engine/base/time.h"

namespace hollin::engine {

namespace {

// One touch contact; slot 0 also serves as the mouse.
struct Pointer {
    bool held = false;
    bool began = false;  // went down this frame
    bool ended = false;  // went up this frame
    Vector2 position;
    // Position before this frame's events, from which touch deltas and mouse axes are measured.
    Vector2 frame_start_position;
};

struct State {
    std::array<Pointer, Input::kMaxPointers> pointers;
    // Buttons of pointer 0 only. The held array persists between frames, while down and up last
    // until the next BeginFrame.
    std::array<bool, Input::kMouseButtons> mouse_held{};
    std::array<bool, Input::kMouseButtons> mouse_down{};
    std::array<bool, Input::kMouseButtons> mouse_up{};
    Vector2 scroll;
    // The transparent comparator allows lookups by string_view without building a string.
    std::set<std::string, std::less<>> keys_held, keys_down, keys_up;
    std::string typed;
    // Values set by SetAxis, which take precedence over the built-in axes.
    std::map<std::string, float, std::less<>> axes;
    Gyroscope gyro;
    std::vector<InputEvent> queue;
    std::vector<ScriptedInput> replay;
    // Index of the first replay event not yet queued.
    size_t replay_next = 0;
    std::function<void(const InputEvent&)> listener;
};

State& S() {
    // The callback ignores its argument and goes through Input::Reset, so the listener survives
    // this reset too.
    static ProcessLocal<State> s{ProcessState::Stage::Engine, [](State&) { Input::Reset(); }};
    return *s;
}

const std::set<std::string, std::less<>>& KeyNames() {
    static const std::set<std::string, std::less<>> names = [] {
        std::set<std::string, std::less<>> n;
        for (const KeyCode& k : Input::KeyCodes()) n.insert(k.key);
        return n;
    }();
    return names;
}

// Opposite directions cancel to 0, and holding both keys of one direction still gives only 1 or
// -1.
float KeyAxis(std::string_view negative_a, std::string_view negative_b, std::string_view positive_a,
              std::string_view positive_b) {
    float v = 0;
    if (Input::GetKey(negative_a) || Input::GetKey(negative_b)) v -= 1;
    if (Input::GetKey(positive_a) || Input::GetKey(positive_b)) v += 1;
    return v;
}

// Indexes the arrays unchecked, relying on Queue having rejected pointers and buttons out of
// range.
void Apply(const InputEvent& e) {
    State& s = S();
    Pointer& p = s.pointers[static_cast<size_t>(e.pointer)];
    switch (e.kind) {
        case InputEvent::Kind::PointerDown:
            p.position = e.position;
            if (e.pointer == 0) {
                s.mouse_held[static_cast<size_t>(e.button)] = true;
                s.mouse_down[static_cast<size_t>(e.button)] = true;
            }
            // Only button 0 makes a touch, and a repeated down while held does not begin it again.
            if (e.button == 0 && !p.held) {
                p.held = true;
                p.began = true;
            }
            break;
        case InputEvent::Kind::PointerUp:
            p.position = e.position;
            if (e.pointer == 0) {
                s.mouse_held[static_cast<size_t>(e.button)] = false;
                s.mouse_up[static_cast<size_t>(e.button)] = true;
            }
            // An up without a matching down still moves the pointer but ends no touch.
            if (e.button == 0 && p.held) {
                p.held = false;
                p.ended = true;
            }
            break;
        case InputEvent::Kind::PointerMove:
            p.position = e.position;
            break;
        case InputEvent::Kind::Scroll:
            // A NaN x marks a scroll that carries no position, so the pointer stays where it was.
            // Scroll amounts add up within a frame.
            if (!std::isnan(e.position.x)) p.position = e.position;
            s.scroll = s.scroll + e.scroll;
            break;
        case InputEvent::Kind::KeyDown:
            // insert reports whether the key was new, so repeated KeyDown events for a held key do
            // not signal another press.
            if (s.keys_held.insert(e.key).second) s.keys_down.insert(e.key);
            break;
        case InputEvent::Kind::KeyUp:
            // Likewise, releasing a key that was not held signals nothing.
            if (s.keys_held.erase(e.key)) s.keys_up.insert(e.key);
            break;
        case InputEvent::Kind::Text:
            s.typed += e.text;
            break;
    }
}

}  // namespace

Vector3 Input::mousePosition() {
    const Vector2 p = S().pointers[0].position;
    return {p.x, p.y, 0};
}

bool Input::GetMouseButton(int b) {
    return b >= 0 && b < kMouseButtons && S().mouse_held[static_cast<size_t>(b)];
}
bool Input::GetMouseButtonDown(int b) {
    return b >= 0 && b < kMouseButtons && S().mouse_down[static_cast<size_t>(b)];
}
bool Input::GetMouseButtonUp(int b) {
    return b >= 0 && b < kMouseButtons && S().mouse_up[static_cast<size_t>(b)];
}
Vector2 Input::mouseScrollDelta() {
    return S().scroll;
}

// Touches that ended this frame still count, so that callers looping up to this number get to see
// them end.
int Input::touchCount() {
    int n = 0;
    for (const auto& p : S().pointers) n += (p.held || p.ended) ? 1 : 0;
    return n;
}

// `index` counts active touches, while fingerId is the pointer's slot: with slots 0 and 2 active,
// GetTouch(1) returns fingerId 2. A negative index matches nothing and throws as well.
Touch Input::GetTouch(int index) {
    int n = 0;
    for (size_t i = 0; i < S().pointers.size(); ++i) {
        const Pointer& p = S().pointers[i];
        if (!(p.held || p.ended)) continue;
        if (n++ != index) continue;
        Touch t;
        t.fingerId = static_cast<int>(i);
        t.position = p.position;
        // A new touch reports no movement, because the frame's start position dates from before
        // the contact.
        t.deltaPosition = p.began ? Vector2{} : p.position - p.frame_start_position;
        // Began is tested first, so a touch that goes down and up within one frame reports Began.
        t.phase = p.began                            ? TouchPhase::Began
                  : p.ended                          ? TouchPhase::Ended
                  : t.deltaPosition == Vector2{0, 0} ? TouchPhase::Stationary
                                                     : TouchPhase::Moved;
        return t;
    }
    throw std::out_of_range("touch index " + std::to_string(index) + " is not below touchCount() " +
                            std::to_string(touchCount()));
}

bool Input::GetKey(std::string_view name) {
    return S().keys_held.contains(name);
}
bool Input::GetKeyDown(std::string_view name) {
    return S().keys_down.contains(name);
}
bool Input::GetKeyUp(std::string_view name) {
    return S().keys_up.contains(name);
}
// True for as long as something is held, mouse buttons included, not just in the frame of the
// press.
bool Input::anyKey() {
    if (!S().keys_held.empty()) return true;
    return std::any_of(S().mouse_held.begin(), S().mouse_held.end(), [](bool b) { return b; });
}
const std::string& Input::inputString() {
    return S().typed;
}

// An override wins even over a built-in name, and an unknown name gives 0. Mouse axes scale the
// whole frame's movement: pointer 0 going from x 100 to 130 gives "Mouse X" 3.
float Input::GetAxis(std::string_view name) {
    if (auto it = S().axes.find(name); it != S().axes.end()) return it->second;
    if (name == "Horizontal") return KeyAxis("left", "a", "right", "d");
    if (name == "Vertical") return KeyAxis("down", "s", "up", "w");
    const Pointer& mouse = S().pointers[0];
    if (name == "Mouse X") return (mouse.position.x - mouse.frame_start_position.x) * 0.1f;
    if (name == "Mouse Y") return (mouse.position.y - mouse.frame_start_position.y) * 0.1f;
    if (name == "Mouse ScrollWheel") return S().scroll.y * 0.1f;
    return 0;
}

// Stays in force across frames until ClearAxis or Reset.
void Input::SetAxis(std::string name, float value) {
    S().axes.insert_or_assign(std::move(name), value);
}

void Input::ClearAxis(std::string_view name) {
    if (auto it = S().axes.find(name); it != S().axes.end()) S().axes.erase(it);
}

Gyroscope& Input::gyro() {
    return S().gyro;
}

// Pairs a key's code name with the name that events and GetKey use, such as "A" with "a", "Alpha7"
// with "7" and "F5" with "f5". KeyNames takes its set from here, so a key missing from this table
// is refused by Queue.
const std::vector<KeyCode>& Input::KeyCodes() {
    static const std::vector<KeyCode> codes = [] {
        std::vector<KeyCode> k;
        for (char c = 'a'; c <= 'z'; ++c)
            k.push_back({std::string(1, static_cast<char>(c - 'a' + 'A')), std::string(1, c)});
        for (char c = '0'; c <= '9'; ++c) k.push_back({std::string("Alpha") + c, std::string(1, c)});
        for (int f = 1; f <= 12; ++f) k.push_back({"F" + std::to_string(f), "f" + std::to_string(f)});
        const std::pair<const char*, const char*> named[] = {{"Space", "space"},
                                                             {"Return", "return"},
                                                             {"KeypadEnter", "enter"},
                                                             {"Backspace", "backspace"},
                                                             {"Delete", "delete"},
                                                             {"Tab", "tab"},
                                                             {"Escape", "escape"},
                                                             {"UpArrow", "up"},
                                                             {"DownArrow", "down"},
                                                             {"LeftArrow", "left"},
                                                             {"RightArrow", "right"},
                                                             {"Home", "home"},
                                                             {"End", "end"},
                                                             {"PageUp", "page up"},
                                                             {"PageDown", "page down"},
                                                             {"Insert", "insert"},
                                                             {"LeftShift", "left shift"},
                                                             {"RightShift", "right shift"},
                                                             {"LeftControl", "left ctrl"},
                                                             {"RightControl", "right ctrl"},
                                                             {"LeftAlt", "left alt"},
                                                             {"RightAlt", "right alt"}};
        for (const auto& [code, key] : named) k.push_back({code, key});
        return k;
    }();
    return codes;
}

bool Input::IsKeyName(std::string_view name) {
    return KeyNames().contains(name);
}

// Throws before storing anything, so a rejected event leaves the queue as it was. Pointer and
// button are checked for every kind, so key and text events need values in range too.
void Input::Queue(InputEvent e) {
    if (e.pointer < 0 || e.pointer >= kMaxPointers)
        throw std::invalid_argument("pointer " + std::to_string(e.pointer) + " is outside 0.." +
                                    std::to_string(kMaxPointers - 1));
    // Buttons other than 0 exist only on the mouse, pointer 0.
    if (e.button < 0 || e.button >= kMouseButtons || (e.button != 0 && e.pointer != 0))
        throw std::invalid_argument("mouse button " + std::to_string(e.button) +
                                    " is not 0, 1 or 2 of pointer 0");
    if ((e.kind == InputEvent::Kind::KeyDown || e.kind == InputEvent::Kind::KeyUp) && !IsKeyName(e.key))
        throw std::invalid_argument("unknown key name \"" + e.key + "\"");
    S().queue.push_back(std::move(e));
}

void Input::SetEventListener(std::function<void(const InputEvent&)> listener) {
    S().listener = std::move(listener);
}

// Must run once a frame before game code polls: a second call would wipe the first one's presses,
// releases, scroll and text.
void Input::BeginFrame() {
    State& s = S();
    for (auto& p : s.pointers) {
        p.began = p.ended = false;
        // Taken before the events are applied, so that this frame's moves show up as deltas.
        p.frame_start_position = p.position;
    }
    s.mouse_down.fill(false);
    s.mouse_up.fill(false);
    s.scroll = {};
    s.keys_down.clear();
    s.keys_up.clear();
    s.typed.clear();
    // Stops at the first event that is not yet due, so the replay must be sorted by frame. At
    // frame 5, events for 3, 5 and 5 are all queued, behind those already waiting; one for 6
    // stays.
    while (s.replay_next < s.replay.size() && s.replay[s.replay_next].frame <= Time::frameCount())
        Queue(s.replay[s.replay_next++].event);
    // Taken first: a listener may queue events, which then belong to the next frame.
    std::vector<InputEvent> events;
    events.swap(s.queue);
    for (const auto& e : events) {
        // Applied before the listener hears of it, so a listener that polls Input sees this
        // event's effect but not that of later ones.
        Apply(e);
        if (s.listener) s.listener(e);
    }
}

// Replaces any earlier replay and starts at its first event; events for frames already past arrive
// together at the next BeginFrame.
void Input::SetReplay(std::vector<ScriptedInput> events) {
    S().replay = std::move(events);
    S().replay_next = 0;
}

size_t Input::ReplayRemaining() {
    return S().replay.size() - S().replay_next;
}

bool Input::PointerHeld(int pointer) {
    return pointer >= 0 && pointer < kMaxPointers && S().pointers[static_cast<size_t>(pointer)].held;
}

// Keeps the last known position after release; a pointer out of range gives a default Vector2.
Vector2 Input::PointerPosition(int pointer) {
    return pointer >= 0 && pointer < kMaxPointers ? S().pointers[static_cast<size_t>(pointer)].position
                                                  : Vector2{};
}

// Drops held keys, queued events, the replay and axis overrides, but carries the listener over, so
// whoever set it need not do so again.
void Input::Reset() {
    auto listener = std::move(S().listener);
    S() = State{};
    S().listener = std::move(listener);
}

}  // namespace hollin::engine
