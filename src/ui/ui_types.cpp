/*
 * Ties the UI component classes to the type and field names used in scenes and templates, one
 * definition chain per class, each closed by Register().
 */
#include "ui/ui_types.h"

#include "engine/scene/component_types.h"
#include "ui/button_handler.h"
#include "ui/button_sound.h"
#include "ui/lua_behaviour.h"
#include "ui/rich_page_types.h"
#include "ui/ui_depth.h"

namespace hollin::ui {

// The quoted names must match what templates store, so renaming one here means changing those
// files too.
void RegisterUiHostTypes() {
    engine::DefineComponent<LuaBehaviour>("LuaBehaviour").Field("data", &LuaBehaviour::data).Register();
    engine::DefineComponent<ButtonHandler>("ButtonHandler").Register();
    engine::DefineComponent<ButtonSound>("ButtonSound")
        .Field("soundName", &ButtonSound::soundName)
        .Register();
    engine::DefineComponent<UIDepth>("UIDepth").Field("order", &UIDepth::order).Register();
    engine::DefineComponent<PanelOrder>("PanelOrder").Field("order", &PanelOrder::order).Register();
    // Rich text and paged views.
    RegisterRichTextAndPageTypes();
}

}  // namespace hollin::ui
