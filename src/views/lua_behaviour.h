#pragma once
// LuaBehaviour: the component on a script-driven view's root object through which the view's scripts
// attach their functions to the widgets inside it.
//
// Clicks and long presses go through one LongPressInfo per button (long_press_); raw pointer events
// through the object's ButtonHandler, whose slot a registration replaces; value events (button click,
// toggle, input field, slider, scroll view, dropdown) through the widget's own event, whose listeners
// a registration replaces with exactly one. The handles given to value-event registrations are kept in
// `buttons_`, one per widget: registering again for a widget releases the handle held for it. A released
// handle is empty, and a listener whose handle is empty calls nothing.
//
// The process-wide switch `interactable` suspends every click, long-press, pointer and toggle callback
// (input field, slider, scroll view and dropdown callbacks are not gated). Clicks and toggles send a
// sound request to the script module "SoundManager" before the view's function runs.
//
// Script functions are called only with the values each registration names, on the main thread; a
// script error is reported and the component goes on. When the view is destroyed it frees memory, calls
// "UIView"."OnDestroy" with its script table once, and releases its handles; detectors' handles stay
// with the detectors, which live as long as the buttons' handlers hold them. Main thread only.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "binding/function_ref.h"
#include "binding/script_ref.h"
#include "core/view.h"
#include "engine/base/asset.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "views/button_handler.h"
#include "views/long_press_info.h"

namespace hollin::views {

class LuaBehaviour : public core::View {
    /// The switch's place, per run.
    static bool& InteractableSwitch();

  public:
    /// A script function handle shared between `buttons_` and the listener that calls it, so releasing
    /// it there empties it for the listener too.
    using SharedHandle = std::shared_ptr<binding::FunctionRef>;

    LuaBehaviour();
    ~LuaBehaviour() override;

    std::string TypeName() const override { return "LuaBehaviour"; }

    /// Free text that a template may fill; the host does not read it.
    std::string data;

    /// The interaction switch, one for the process: true from the start, never reset by the host
    /// (a reset of the process state sets it again).
    static inline bool& interactable = InteractableSwitch();

    /// Stores the script table that stands for this view (handed to "UIView"."OnDestroy").
    void SetSelf(binding::TableRef self) { self_ = std::move(self); }
    const binding::TableRef& self() const { return self_; }

    // ---- Clicks and long presses (the button's detector) ----
    /// Sets the detector's click function and audio source: none with `no_sound`, else the button's
    /// audio source, which `clip` is put on (a source with play-on-enable off is added for it if the
    /// button has none). Throws std::invalid_argument for an absent button.
    void AddClick(const engine::Ref<engine::ui::Button>& btn, binding::FunctionRef func,
                  const engine::Ref<engine::AudioClip>& clip = {}, bool no_sound = false);
    /// Sets the detector's long-press function and timings (seconds). Throws std::invalid_argument for
    /// an absent button.
    void AddPress(const engine::Ref<engine::ui::Button>& btn, binding::FunctionRef func, float begin_time,
                  float interval);

    // ---- Pointer events: the object's ButtonHandler slot becomes one callback of `func` ----
    /// These four throw std::invalid_argument for an absent object.
    void AddPointDown(engine::SceneObject* obj, binding::FunctionRef func);
    void AddBeginDrag(engine::SceneObject* obj, binding::FunctionRef func);
    void AddPointMove(engine::SceneObject* obj, binding::FunctionRef func);
    void AddPointExit(engine::SceneObject* obj, binding::FunctionRef func);
    /// These two do nothing for an absent object.
    void AddPointUp(engine::SceneObject* obj, binding::FunctionRef func);
    void AddPointEnter(engine::SceneObject* obj, binding::FunctionRef func);

    // ---- Value events: the widget's event gets exactly this one listener ----
    /// Each throws std::invalid_argument for an absent widget.
    void AddButtonClick(const engine::Ref<engine::ui::Button>& btn, binding::FunctionRef func);
    void AddToggleListen(const engine::Ref<engine::ui::Toggle>& toggle, binding::FunctionRef func);
    void InputAddValueListen(const engine::Ref<engine::ui::InputField>& input, binding::FunctionRef func);
    void InputAddFinishListen(const engine::Ref<engine::ui::InputField>& input, binding::FunctionRef func);
    void SliderAddValueListen(const engine::Ref<engine::ui::Slider>& slider, binding::FunctionRef func);
    void ScorollAddValueListen(const engine::Ref<engine::ui::ScrollRect>& scroll, binding::FunctionRef func);
    void DropDownAddListen(const engine::Ref<engine::ui::Dropdown>& dropdown, binding::FunctionRef func);

    /// Appends one option per text, in order. Throws std::invalid_argument for an absent dropdown.
    void DropDownAddOption(const engine::Ref<engine::ui::Dropdown>& dropdown,
                           const std::vector<std::string>& texts);
    /// Removes every listener of the toggle's value event; nothing for an absent toggle.
    void ClearToggleListen(const engine::Ref<engine::ui::Toggle>& toggle);

    // ---- Host-only ----
    /// Stores `func` as the handle of `element`, first releasing the one held for it; returns it.
    SharedHandle SaveLuafunc(const engine::Ref<engine::Component>& element, binding::FunctionRef func);
    /// Forgets the detectors (their handles stay with them) and releases and forgets every handle of
    /// `buttons_`.
    void ClearDelegate();

    /// The detector of a button, or null.
    std::shared_ptr<LongPressInfo> LongPressOf(const engine::ui::Button& btn) const;
    size_t LongPressCount() const { return long_press_.size(); }
    /// The handle stored for a widget, or null.
    SharedHandle HandleOf(const engine::Component& element) const;
    size_t HandleCount() const { return buttons_.size(); }

  protected:
    /// Steps every detector.
    void Update() override;
    /// Frees memory, tells "UIView"."OnDestroy" and releases the handles.
    void OnDestroy() override;
    /// Releases the handles of a view that is destroyed without its OnDestroy (never activated).
    void OnDestroyed() override;

  private:
    /// The button's detector, made and entered if there is none.
    LongPressInfo& DetectorOf(const engine::Ref<engine::ui::Button>& btn);
    /// The input field registrations: `event` gets one listener calling `func` with (field, text).
    void ListenToInput(const engine::Ref<engine::ui::InputField>& input,
                       engine::ui::UiEvent<const std::string&> engine::ui::InputField::*event,
                       const char* operation, binding::FunctionRef func);
    /// Replaces `slot` of the object's handler with a callback of `func`, gated by the switch.
    void SetPointerSlot(engine::SceneObject& obj, PointerSlot ButtonHandler::*slot,
                        binding::FunctionRef func);

    // Both in insertion order; keys are compared by identity.
    std::vector<std::pair<engine::Ref<engine::Component>, SharedHandle>> buttons_;
    std::vector<std::pair<engine::Ref<engine::ui::Button>, std::shared_ptr<LongPressInfo>>> long_press_;
    binding::TableRef self_;
};

}  // namespace hollin::views
