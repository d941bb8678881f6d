#include "engine/ui/event_trigger.h"

namespace hollin::engine::ui {

UiEvent<PointerEventData&>& EventTrigger::AddEntry(EventTriggerType type) {
    triggers.push_back(std::make_unique<Entry>());
    triggers.back()->eventID = type;
    return triggers.back()->callback;
}

void EventTrigger::Fire(EventTriggerType type, PointerEventData& e) {
    // Entries added by a callback wait for the next event.
    const size_t n = triggers.size();
    for (size_t i = 0; i < n && i < triggers.size(); ++i)
        if (triggers[i]->eventID == type) triggers[i]->callback.Invoke(this, e);
}

void EventTrigger::OnSelect() {
    PointerEventData e;
    e.pointerId = -1;
    Fire(EventTriggerType::Select, e);
}

void EventTrigger::OnDestroyed() {
    // The entries stay (an entry's event may be running); only what they hold goes.
    for (auto& entry : triggers) entry->callback.RemoveAllListeners();
    Component::OnDestroyed();
}

void EventTrigger::OnDeselect() {
    PointerEventData e;
    e.pointerId = -1;
    Fire(EventTriggerType::Deselect, e);
}

}  // namespace hollin::engine::ui
