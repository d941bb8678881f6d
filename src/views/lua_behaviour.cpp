#include "views/lua_behaviour.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "binding/value.h"
#include "core/manager.h"
#include "engine/base/process_local.h"
#include "engine/base/time.h"
#include "script/util/util.h"
#include "views/script_calls.h"

namespace hollin::views {

bool& LuaBehaviour::InteractableSwitch() {
    static engine::ProcessLocal<bool> on{engine::ProcessState::Stage::Host, [] { return true; }};
    return *on;
}

namespace {

using binding::FunctionRef;
using engine::Ref;
namespace eui = engine::ui;

template <class T>
bool Absent(const Ref<T>& target) {
    return !target;
}
bool Absent(const engine::SceneObject* target) {
    return !target || target->IsDestroyed();
}

/// Throws std::invalid_argument naming the operation when `target` is absent or destroyed.
template <class T>
void Require(const T& target, const char* operation, const char* what) {
    if (Absent(target))
        throw std::invalid_argument(std::string("LuaBehaviour.") + operation + ": the " + what +
                                    " is nil or destroyed");
}

/// The widget's audio source with its play-on-enable flag turned off; empty when it has none.
Ref<engine::AudioSource> QuietAudioOf(const engine::Component& widget) {
    Ref<engine::AudioSource> audio = widget.gameObject()->GetComponent<engine::AudioSource>();
    if (audio) audio->playOnAwake = false;
    return audio;
}

/// Makes `listener` the one listener of `event`.
template <class... A, class F>
void Rebind(eui::UiEvent<A...>& event, F&& listener) {
    event.RemoveAllListeners();
    event.AddListener(std::forward<F>(listener));
}

/// Calls the handle, if it is not empty, reporting a script error.
template <class... A>
void CallHandle(const LuaBehaviour::SharedHandle& handle, const A&... args) {
    if (*handle) ReportingScriptErrors([&] { handle->Invoke(args...); });
}

}  // namespace

LuaBehaviour::LuaBehaviour() = default;
LuaBehaviour::~LuaBehaviour() = default;

// ---- Clicks and long presses ----

LongPressInfo& LuaBehaviour::DetectorOf(const Ref<eui::Button>& btn) {
    for (auto& [button, info] : long_press_)
        if (button.raw() == btn.raw() && info) return *info;
    long_press_.emplace_back(btn, LongPressInfo::Create(btn));
    return *long_press_.back().second;
}

void LuaBehaviour::AddClick(const Ref<eui::Button>& btn, FunctionRef func, const Ref<engine::AudioClip>& clip,
                            bool no_sound) {
    Require(btn, "AddClick", "button");
    Ref<engine::AudioSource> audio;
    if (!no_sound) {
        engine::SceneObject& obj = *btn->gameObject();
        audio = obj.GetComponent<engine::AudioSource>();
        if (clip) {
            if (!audio) {
                audio = obj.AddComponent<engine::AudioSource>();
                audio->playOnAwake = false;
            }
            audio->clip.Set(clip);
        }
    }
    LongPressInfo& detector = DetectorOf(btn);
    detector.click_call_back = std::move(func);
    detector.audio = std::move(audio);
}

void LuaBehaviour::AddPress(const Ref<eui::Button>& btn, FunctionRef func, float begin_time, float interval) {
    Require(btn, "AddPress", "button");
    LongPressInfo& detector = DetectorOf(btn);
    detector.press_call_back = std::move(func);
    detector.begin_interval = begin_time;
    detector.interval = interval;
}

// ---- Pointer events ----

void LuaBehaviour::SetPointerSlot(engine::SceneObject& obj, PointerSlot ButtonHandler::*slot,
                                  FunctionRef func) {
    Ref<ButtonHandler> handler = ButtonHandler::Get(obj);
    ((*handler).*slot).Set([func = std::move(func)](engine::Vector2 position) {
        if (!interactable || !func) return;
        ReportingScriptErrors([&] { func.Invoke(position); });
    });
}

void LuaBehaviour::AddPointDown(engine::SceneObject* obj, FunctionRef func) {
    Require(obj, "AddPointDown", "object");
    SetPointerSlot(*obj, &ButtonHandler::onDown, std::move(func));
}
void LuaBehaviour::AddBeginDrag(engine::SceneObject* obj, FunctionRef func) {
    Require(obj, "AddBeginDrag", "object");
    SetPointerSlot(*obj, &ButtonHandler::onBeginDrag, std::move(func));
}
void LuaBehaviour::AddPointMove(engine::SceneObject* obj, FunctionRef func) {
    Require(obj, "AddPointMove", "object");
    SetPointerSlot(*obj, &ButtonHandler::onMove, std::move(func));
}
void LuaBehaviour::AddPointExit(engine::SceneObject* obj, FunctionRef func) {
    Require(obj, "AddPointExit", "object");
    SetPointerSlot(*obj, &ButtonHandler::onExit, std::move(func));
}
void LuaBehaviour::AddPointUp(engine::SceneObject* obj, FunctionRef func) {
    if (!Absent(obj)) SetPointerSlot(*obj, &ButtonHandler::onUp, std::move(func));
}
void LuaBehaviour::AddPointEnter(engine::SceneObject* obj, FunctionRef func) {
    if (!Absent(obj)) SetPointerSlot(*obj, &ButtonHandler::onEnter, std::move(func));
}

// ---- Value events ----
// A listener holds its widget as a plain pointer: the event it listens to is a member of that widget,
// so the widget is alive whenever the listener runs.

void LuaBehaviour::AddButtonClick(const Ref<eui::Button>& btn, FunctionRef func) {
    Require(btn, "AddButtonClick", "button");
    Ref<engine::AudioSource> audio = QuietAudioOf(*btn);
    SharedHandle handle = SaveLuafunc(btn, std::move(func));
    eui::Button* b = btn.get();
    Rebind(btn->onClick, [handle, b, audio] {
        if (!interactable) return;
        ReportingScriptErrors([&] {
            RequestSound("PlayButtonSound", Ref<engine::Component>(b), audio);
            if (*handle) handle->Invoke(Ref<eui::Button>(b));
        });
    });
}

void LuaBehaviour::AddToggleListen(const Ref<eui::Toggle>& toggle, FunctionRef func) {
    Require(toggle, "AddToggleListen", "toggle");
    Ref<engine::AudioSource> audio = QuietAudioOf(*toggle);
    SharedHandle handle = SaveLuafunc(toggle, std::move(func));
    eui::Toggle* t = toggle.get();
    Rebind(toggle->onValueChanged, [handle, t, audio](bool on) {
        if (!interactable) return;
        ReportingScriptErrors([&] {
            RequestSound("PlayToggleSound", Ref<engine::Component>(t), audio);
            if (*handle) handle->Invoke(Ref<eui::Toggle>(t), on);
        });
    });
}

void LuaBehaviour::ListenToInput(const Ref<eui::InputField>& input,
                                 eui::UiEvent<const std::string&> eui::InputField::*event,
                                 const char* operation, FunctionRef func) {
    Require(input, operation, "input field");
    SharedHandle handle = SaveLuafunc(input, std::move(func));
    eui::InputField* f = input.get();
    Rebind((*f).*event,
           [handle, f](const std::string& text) { CallHandle(handle, Ref<eui::InputField>(f), text); });
}

void LuaBehaviour::InputAddValueListen(const Ref<eui::InputField>& input, FunctionRef func) {
    ListenToInput(input, &eui::InputField::onValueChanged, "InputAddValueListen", std::move(func));
}

void LuaBehaviour::InputAddFinishListen(const Ref<eui::InputField>& input, FunctionRef func) {
    ListenToInput(input, &eui::InputField::onEndEdit, "InputAddFinishListen", std::move(func));
}

void LuaBehaviour::SliderAddValueListen(const Ref<eui::Slider>& slider, FunctionRef func) {
    Require(slider, "SliderAddValueListen", "slider");
    SharedHandle handle = SaveLuafunc(slider, std::move(func));
    Rebind(slider->onValueChanged, [handle](float value) { CallHandle(handle, value); });
}

void LuaBehaviour::ScorollAddValueListen(const Ref<eui::ScrollRect>& scroll, FunctionRef func) {
    Require(scroll, "ScorollAddValueListen", "scroll view");
    SharedHandle handle = SaveLuafunc(scroll, std::move(func));
    Rebind(scroll->onValueChanged, [handle](engine::Vector2 position) { CallHandle(handle, position); });
}

void LuaBehaviour::DropDownAddListen(const Ref<eui::Dropdown>& dropdown, FunctionRef func) {
    Require(dropdown, "DropDownAddListen", "dropdown");
    SharedHandle handle = SaveLuafunc(dropdown, std::move(func));
    Rebind(dropdown->onValueChanged, [handle](int index) { CallHandle(handle, index); });
}

void LuaBehaviour::DropDownAddOption(const Ref<eui::Dropdown>& dropdown,
                                     const std::vector<std::string>& texts) {
    Require(dropdown, "DropDownAddOption", "dropdown");
    if (!texts.empty()) dropdown->AddOptions(texts);
}

void LuaBehaviour::ClearToggleListen(const Ref<eui::Toggle>& toggle) {
    if (toggle) toggle->onValueChanged.RemoveAllListeners();
}

// ---- Handles ----

LuaBehaviour::SharedHandle LuaBehaviour::SaveLuafunc(const Ref<engine::Component>& element,
                                                     FunctionRef func) {
    auto handle = std::make_shared<FunctionRef>(std::move(func));
    for (auto& [key, held] : buttons_) {
        if (key.raw() != element.raw()) continue;
        held->Release();
        held = handle;
        return handle;
    }
    buttons_.emplace_back(element, handle);
    return handle;
}

LuaBehaviour::SharedHandle LuaBehaviour::HandleOf(const engine::Component& element) const {
    for (const auto& [key, held] : buttons_)
        if (key.raw() == &element) return held;
    return nullptr;
}

std::shared_ptr<LongPressInfo> LuaBehaviour::LongPressOf(const eui::Button& btn) const {
    for (const auto& [button, info] : long_press_)
        if (button.raw() == &btn) return info;
    return nullptr;
}

void LuaBehaviour::ClearDelegate() {
    long_press_.clear();
    for (auto& [key, held] : buttons_) held->Release();
    buttons_.clear();
}

// ---- Frames and destruction ----

void LuaBehaviour::Update() {
    if (long_press_.empty()) return;
    const float now = static_cast<float>(engine::Time::time());
    // A detector's function may register or destroy views; the step runs over the detectors of now.
    std::vector<std::shared_ptr<LongPressInfo>> detectors;
    detectors.reserve(long_press_.size());
    for (const auto& entry : long_press_) detectors.push_back(entry.second);
    for (const auto& d : detectors)
        if (d) d->Update(now);
}

void LuaBehaviour::OnDestroy() {
    script::Util::ClearMemory();
    const binding::Value args[] = {self_ ? binding::Value(self_) : binding::Value()};
    ReportingScriptErrors([&] { script::Util::CallMethod("UIView", "OnDestroy", args); });
    self_.Release();
    ClearDelegate();
}

void LuaBehaviour::OnDestroyed() {
    self_.Release();
    ClearDelegate();
    View::OnDestroyed();
}

}  // namespace hollin::views
