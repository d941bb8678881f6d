#pragma once
// LongPressInfo: the detector that tells a click from a long press on one button.
//
// Made for a button, it adds three callbacks to the button's ButtonHandler (it does not replace what
// the slots hold): pointer down starts a press (while the button and the interaction switch allow it),
// pointer up ends it and reports a click unless a long press was reported during it, pointer exit ends
// it silently. Update, called once per frame with the frame time, reports long presses: the first once
// the pointer has been down for more than begin_interval seconds, then, with interval >= 0, again on
// every frame on which more than interval seconds have passed since the last report (with a negative
// interval, once per press). last_press_func_time survives from one press to the next, so a press that
// begins soon after the last report may wait longer for its first one. The interactable states are
// tested at pointer down and up only, not by Update.
//
// A click sends the sound request "PlayButtonSound" with (button, audio) first and then calls
// click_call_back with (button); a long press calls press_call_back with (button) and makes no sound.
// Script errors are reported and the detector's state stays as it is.
//
// Lifetime: the callbacks on the handler hold the detector, so it lives until the handler is
// destroyed or a pointer registration replaces those slots, whoever else lets go of it. Times are the
// engine's scaled frame time in seconds. Main thread only.

#include <memory>

#include "binding/function_ref.h"
#include "engine/audio/audio_source.h"
#include "engine/base/object.h"
#include "engine/ui/selectable.h"

namespace hollin::views {

class LongPressInfo : public std::enable_shared_from_this<LongPressInfo> {
  public:
    /// The detector of `button`, with its callbacks added to the button's ButtonHandler (made if the
    /// button's object has none). `button` must be present.
    static std::shared_ptr<LongPressInfo> Create(const engine::Ref<engine::ui::Button>& button);

    /// Seconds between long-press reports while held; negative: once per press.
    float interval = -1;
    /// Seconds the pointer must be down before the first long-press report.
    float begin_interval = 1;
    binding::FunctionRef click_call_back;
    binding::FunctionRef press_call_back;
    /// Handed to the sound request of each click; may be empty.
    engine::Ref<engine::AudioSource> audio;
    bool is_pressing = false;
    /// A long press was reported during the current press.
    bool is_press_func_called = false;
    float press_time = 0;
    float last_press_func_time = 0;

    const engine::Ref<engine::ui::Button>& button() const { return button_; }

    /// The per-frame step at frame time `now`.
    void Update(float now);

  private:
    explicit LongPressInfo(engine::Ref<engine::ui::Button> button) : button_(std::move(button)) {}
    /// The button's own and its groups' interactable state, and the interaction switch.
    bool Allowed() const;
    void OnDown();
    void OnUp();
    void OnExit() { is_pressing = false; }

    engine::Ref<engine::ui::Button> button_;
};

}  // namespace hollin::views
