#pragma once
// ButtonHandler: the pointer-event relay. Put on a UI object, it turns the event system's pointer
// down, begin drag, drag, enter, exit and up events on that object into its six slots, each called
// with the pointer's current screen position (pixels from the bottom-left corner). It does nothing
// else with those events; the other event kinds reach the event-trigger base as usual (a template's
// entries). Destroying the handler empties its slots, so what they hold (script handles included) is
// let go with it. Main thread only.

#include <string>

#include "engine/scene/scene_object.h"
#include "engine/ui/event_trigger.h"
#include "views/pointer_slot.h"

namespace hollin::views {

class ButtonHandler : public engine::ui::EventTrigger {
  public:
    std::string TypeName() const override { return "ButtonHandler"; }

    /// The handler of `obj`, added first if it has none, so an object has at most one.
    static engine::Ref<ButtonHandler> Get(engine::SceneObject& obj);

    PointerSlot onDown;
    PointerSlot onBeginDrag;
    /// Each drag step.
    PointerSlot onMove;
    PointerSlot onEnter;
    PointerSlot onExit;
    PointerSlot onUp;

    void OnPointerDown(engine::ui::PointerEventData& e) override { onDown.Invoke(e.position); }
    void OnBeginDrag(engine::ui::PointerEventData& e) override { onBeginDrag.Invoke(e.position); }
    void OnDrag(engine::ui::PointerEventData& e) override { onMove.Invoke(e.position); }
    void OnPointerEnter(engine::ui::PointerEventData& e) override { onEnter.Invoke(e.position); }
    void OnPointerExit(engine::ui::PointerEventData& e) override { onExit.Invoke(e.position); }
    void OnPointerUp(engine::ui::PointerEventData& e) override { onUp.Invoke(e.position); }

  protected:
    void OnDestroyed() override;
};

}  // namespace hollin::views
