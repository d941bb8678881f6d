#pragma once
// The script faces of the application core's classes. Each function registers one class into the
// module that the registration pass has open: NotiConst, Manager, Base and View in the global module,
// Main and AppConst in "Hollin". Main thread only; this header does not include Lua.

namespace hollin::binding {
class ClassRegistry;
}

namespace hollin::core {

/// NotiConst: the notification names as constants.
void RegisterNotiConstBindings(binding::ClassRegistry& registry);
/// Manager (base Base): ShutDown and the property type_name.
void RegisterManagerBindings(binding::ClassRegistry& registry);
/// Base (base Component): nothing scripts can call.
void RegisterBaseBindings(binding::ClassRegistry& registry);
/// View (base Base): OnMessage(name[, body text]).
void RegisterViewBindings(binding::ClassRegistry& registry);
/// Main: every field (instace, rebooted and _is_lua_rebooting class-wide), GetLeftTime, RebootGame and
/// RebootFromLua; the mode fields read and write as their numbers.
void RegisterMainBindings(binding::ClassRegistry& registry);
/// AppConst: the settings as read-write properties, the constants, and the editor path properties.
void RegisterAppConstBindings(binding::ClassRegistry& registry);

}  // namespace hollin::core
