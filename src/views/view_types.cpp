#include "views/view_types.h"

#include "engine/scene/component_types.h"
#include "views/button_handler.h"
#include "views/button_sound.h"
#include "views/lua_behaviour.h"
#include "views/rich_page_types.h"
#include "views/ui_depth.h"
#include "views/view_fields.h"

namespace hollin::views {

void RegisterViewTypes() {
    engine::DefineComponent<LuaBehaviour>("LuaBehaviour").Fields().Register();
    engine::DefineComponent<ButtonHandler>("ButtonHandler").Register();
    engine::DefineComponent<ButtonSound>("ButtonSound")
        .Field("soundName", &ButtonSound::soundName)
        .Register();
    engine::DefineComponent<UIDepth>("UIDepth").Field("order", &UIDepth::order).Register();
    engine::DefineComponent<PanelOrder>("PanelOrder").Field("order", &PanelOrder::order).Register();
    // Rich text and paged views.
    RegisterRichTextAndPageTypes();
}

}  // namespace hollin::views
