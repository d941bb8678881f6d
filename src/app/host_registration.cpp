/*
 * Connects the host's libraries to the engine in two ways that act at different times. One
 * function calls each library's type registration at once, so the component types exist when it
 * returns. The other runs no binding code: it files function addresses in script::BindingCatalog,
 * one name to each, to be used later when a script state is made. Neither function keeps state
 * here, so a new library needs its include and a line in the function that fits.
 */
#include "app/host_registration.h"

#include "assets/assets_bindings.h"
#include "core/core_types.h"
#include "crypto/crypto_bindings.h"
#include "engine/engine_types.h"
#include "engine/skeleton/skeleton_types.h"
#include "engine/ui/ui_system.h"
#include "net/net_bindings.h"
#include "platform/platform_bindings.h"
#include "platform/platform_manager.h"
#include "script/runtime/binding_catalog.h"
#include "update/app_view.h"
#include "update/update_bindings.h"
#include "views/rich_page_bindings.h"
#include "views/view_bindings.h"
#include "views/view_types.h"
#include "views/widgets/widget_bindings.h"
#include "views/widgets/widget_types.h"

namespace hollin::app {

// Must have returned before a template, a clone or a script asks for one of these types, since
// nothing here registers them on demand.
void RegisterHostComponentTypes() {
    core::RegisterCoreTypes();
    engine::RegisterEngineTypes();
    engine::ui::RegisterUiTypes();
    platform::RegisterPlatformTypes();
    engine::skeleton::RegisterSkeletonTypes();
    update::RegisterAppViewType();
    views::RegisterViewTypes();
    views::widgets::RegisterWidgetTypes();
}

// A face set after a script state was made is absent from that state, so this comes first. Where a
// new line goes matters too, because its position here is its place in the order.
void RegisterScriptFaces() {
    script::BindingCatalog::Set("Crypt", crypto::RegisterCryptBindings);
    script::BindingCatalog::Set("PushManager", platform::RegisterPushManagerBindings);
    script::BindingCatalog::Set("PlatformManager", platform::RegisterPlatformManagerBindings);
    script::BindingCatalog::Set("Analytics", platform::RegisterAnalyticsBindings);
    script::BindingCatalog::Set("ByteBuffer", net::RegisterByteBufferBindings);
    script::BindingCatalog::Set("LuaBehaviour", views::RegisterLuaBehaviourBindings);
    script::BindingCatalog::Set("GameManager", update::RegisterGameManagerBindings);
    script::BindingCatalog::Set("PanelManager", views::RegisterPanelManagerBindings);
    script::BindingCatalog::Set("NetworkManager", net::RegisterNetworkManagerBindings);
    script::BindingCatalog::Set("ResourceManager", assets::RegisterResourceManagerBindings);
    script::BindingCatalog::Set("SoundManager", assets::RegisterSoundManagerBindings);
    // Rich text and paged views.
    script::BindingCatalog::Set("VantorRichText", views::RegisterVantorRichTextBindings);
    script::BindingCatalog::Set("PageView", views::RegisterPageViewBindings);
    // The widgets that scripts reach.
    script::BindingCatalog::Set("GameChooseRotation", views::widgets::RegisterGameChooseRotationBindings);
    script::BindingCatalog::Set("AniEventHandler", views::widgets::RegisterAniEventHandlerBindings);
    script::BindingCatalog::Set("ClosePopupOnBg", views::widgets::RegisterClosePopupOnBgBindings);
    script::BindingCatalog::Set("PerspectiveUI", views::widgets::RegisterPerspectiveUIBindings);
    script::BindingCatalog::Set("ColorGroup", views::widgets::RegisterColorGroupBindings);
}

}  // namespace hollin::app
