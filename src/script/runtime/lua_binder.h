#pragma once
// The registration of the host classes that scripts see: one pass per script state, module by module in
// a fixed order, each module opened, its classes registered in order, then closed.
//
//   1. the global module: Crypt, PushManager, VantorRichText, GameChooseRotation, AniEventHandler,
//      PageView, ClosePopupOnBg, PerspectiveUI, ColorGroup, PlatformManager, NotiConst, Analytics (the
//      analytics service's classes), Manager, Base, View;
//   2. "Binding": Debugger (the binding layer's own classes);
//   3. "Engine": the engine classes scripts use;
//   4. "Tween": the tween package's classes;
//   5. "Skeleton": the skeletal animation package's classes;
//   6. "Hollin": VectorFunction, Main, Util, AppConst, LuaHelper, ByteBuffer, LuaBehaviour, GameManager,
//      LuaManager, PanelManager, SoundManager, NetworkManager, ResourceManager;
//   7. "System": System (delegate types, strings, collections and the like);
//   8. the lazily built classes (slot "Preload"), entered in package.preload by dotted name.
// Each name is a slot. The classes of the application core, the script host and the engine are built in;
// the other slots are filled through BindingCatalog by the subsystems that own them, and a slot with
// nothing in it is skipped, as is a module with nothing in any of its slots.
//
// After the pass the time it took is logged: "Register lua type cost time: {0}" with {0} in seconds.

#include <span>
#include <string_view>

namespace hollin::binding {
class ClassRegistry;
}

namespace hollin::script {

struct ModuleSlots {
    std::string_view module;  // "" for the global module
    std::span<const std::string_view> slots;
};

/// The modules and their slots in registration order (the preload slot comes last, outside any module).
std::span<const ModuleSlots> RegistrationOrder();

/// Runs the registration pass on a fresh script state's registry.
void RegisterScriptClasses(binding::ClassRegistry& registry);

}  // namespace hollin::script
