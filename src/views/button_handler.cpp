#include "views/button_handler.h"

namespace hollin::views {

engine::Ref<ButtonHandler> ButtonHandler::Get(engine::SceneObject& obj) {
    if (engine::Ref<ButtonHandler> existing = obj.GetComponent<ButtonHandler>()) return existing;
    return obj.AddComponent<ButtonHandler>();
}

void ButtonHandler::OnDestroyed() {
    for (PointerSlot* slot : {&onDown, &onBeginDrag, &onMove, &onEnter, &onExit, &onUp}) slot->Clear();
    EventTrigger::OnDestroyed();
}

}  // namespace hollin::views
