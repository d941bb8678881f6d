#pragma once
// Event triggers: a component that receives every pointer and selection event of its object and
// calls the callbacks entered for that event type. Each entry pairs an event type with a UiEvent; the
// event's data (pointer events carry the pointer's state, others an empty record) is passed along.
// The handler methods are virtual so that components built on the trigger (a relay that turns events
// into its own callbacks) can take them over. Entries are added in code; templates carry the component
// without entries. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/event_data.h"
#include "engine/ui/ui_event.h"

namespace hollin::engine::ui {

enum class EventTriggerType {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    Drop = 6,
    Scroll = 7,
    Select = 9,
    Deselect = 10,
    InitializePotentialDrag = 12,
    BeginDrag = 13,
    EndDrag = 14,
};

class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler,
                     public ISelectHandler,
                     public IDeselectHandler {
  public:
    std::string TypeName() const override { return "EventTrigger"; }

    struct Entry {
        EventTriggerType eventID;
        /// Pointer events pass their data; Select and Deselect pass a record with only pointerId -1.
        UiEvent<PointerEventData&> callback{"EventTrigger entry"};
    };
    /// Owned entries; a unique_ptr each, so that an entry stays put while others are added.
    std::vector<std::unique_ptr<Entry>> triggers;

    /// Adds an entry for `type` and returns its event.
    UiEvent<PointerEventData&>& AddEntry(EventTriggerType type);

    void OnPointerEnter(PointerEventData& e) override { Fire(EventTriggerType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Fire(EventTriggerType::PointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { Fire(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Fire(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Fire(EventTriggerType::PointerClick, e); }
    void OnInitializePotentialDrag(PointerEventData& e) override {
        Fire(EventTriggerType::InitializePotentialDrag, e);
    }
    void OnBeginDrag(PointerEventData& e) override { Fire(EventTriggerType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Fire(EventTriggerType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Fire(EventTriggerType::EndDrag, e); }
    void OnDrop(PointerEventData& e) override { Fire(EventTriggerType::Drop, e); }
    void OnScroll(PointerEventData& e) override { Fire(EventTriggerType::Scroll, e); }
    void OnSelect() override;
    void OnDeselect() override;

  protected:
    void OnDestroyed() override;

  private:
    void Fire(EventTriggerType type, PointerEventData& e);
};

}  // namespace hollin::engine::ui
