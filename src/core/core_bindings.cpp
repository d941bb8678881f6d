/*
 * Puts the application core's classes before scripts, one function per class, each chaining names
 * and accessors onto a registry entry. Classes used only through their statics go through
 * StatelessClass, while components name their base so that script inheritance follows the C++ one:
 * Manager and View sit on Base, and Base on Component. Setting and static-property getters read
 * the live variable at each access, so scripts and native code share one state. The quoted names
 * are what scripts write, odd spellings included, so changing one breaks the scripts that use it.
 */
#include "core/core_bindings.h"

#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "binding/class_registry.h"
#include "binding/field_properties.h"
#include "binding/stateless_object.h"
#include "core/app_const.h"
#include "core/core_fields.h"
#include "core/main.h"
#include "core/manager.h"
#include "core/message.h"
#include "core/noti_const.h"
#include "core/view.h"
#include "engine/scene/component.h"

// Properties of static settings of AppConst, and constants of AppConst.
#define HOLLIN_APPCONST_SETTING(name)         \
    StaticProperty(                           \
        #name, [] { return AppConst::name; }, \
        [](std::remove_reference_t<decltype(AppConst::name)> v) { AppConst::name = std::move(v); })
// The value is handed over once, when registration runs, whereas a setting registers a getter that
// reads again at every access. A variable that changes at run time therefore belongs under the
// setting macro.
#define HOLLIN_APPCONST_CONSTANT(name) Constant(#name, AppConst::name)

namespace hollin::core {

// Names are paired with values by hand, so a new notification name reaches scripts under NotiConst
// only once it has a line here.
void RegisterNotiConstBindings(binding::ClassRegistry& registry) {
    // The tag struct is declared right inside the template argument and stays incomplete; it only
    // gives this class a distinct C++ type.
    binding::StatelessClass<struct NotiConstTag>(registry, "NotiConst")
        .Constant("START_UP", NotiConst::START_UP)
        .Constant("SHUT_DOWN", NotiConst::SHUT_DOWN)
        .Constant("DISPATCH_MESSAGE", NotiConst::DISPATCH_MESSAGE)
        .Constant("UPDATE_LOADING", NotiConst::UPDATE_LOADING)
        .Constant("UPDATE_MESSAGE", NotiConst::UPDATE_MESSAGE)
        .Constant("UPDATE_EXTRACT", NotiConst::UPDATE_EXTRACT)
        .Constant("UPDATE_DOWNLOAD", NotiConst::UPDATE_DOWNLOAD)
        .Constant("UPDATE_PROGRESS", NotiConst::UPDATE_PROGRESS)
        .Constant("UPDATE_FINISH", NotiConst::UPDATE_FINISH)
        .Constant("UPDATE_TIMEOUT", NotiConst::UPDATE_TIMEOUT);
}

// Setting type_name from a script changes the field alone. The facade's registry keeps its own
// key, so a manager added as "A" and renamed to "B" is still found under "A".
void RegisterManagerBindings(binding::ClassRegistry& registry) {
    registry.Class<Manager>("Manager")
        .Base<Base>()
        .Method("ShutDown", [](Manager& m) { m.ShutDown(); })
        .Property(
            "type_name", [](const Manager& m) { return m.type_name; },
            [](Manager& m, std::string name) { m.type_name = std::move(name); });
}

// Adds no members, but supplies the link through which Manager and View reach Component.
void RegisterBaseBindings(binding::ClassRegistry& registry) {
    registry.Class<Base>("Base").Base<engine::Component>();
}

void RegisterViewBindings(binding::ClassRegistry& registry) {
    registry.Class<View>("View").Base<Base>().Method(
        "OnMessage", [](View& view, const std::string& name, std::optional<std::string> body) {
            // Presence is tested, not content: OnMessage("X") builds a message without a body,
            // while OnMessage("X", "") builds one whose body is made from the empty text.
            Message message = body ? Message(name, MessageBody(*body)) : Message(name);
            // Calls this one view directly, bypassing the controller, so a command registered
            // under the name does not take precedence and no other view is notified. The message
            // is a local, gone once the call returns.
            view.OnMessage(message);
        });
}

void RegisterMainBindings(binding::ClassRegistry& registry) {
    auto main = registry.Class<Main>("Main");
    // Binds the fields listed in ComponentFields<Main>, so a field added to that list needs no
    // line here. Members outside the list are bound by hand below.
    binding::FieldProperties(main);
    main.Base<engine::Component>()
        .StaticProperty(
            "instace", [] { return Main::instace; },
            [](engine::Ref<Main> m) { Main::instace = std::move(m); })
        // Not a template field: set when the component wakes.
        .Property(
            "start_time", [](const Main& m) { return m.start_time; },
            [](Main& m, float t) { m.start_time = t; })
        .StaticProperty(
            "rebooted", [] { return Main::rebooted; }, [](bool v) { Main::rebooted = v; })
        .StaticProperty(
            "_is_lua_rebooting", [] { return Main::_is_lua_rebooting; },
            [](bool v) { Main::_is_lua_rebooting = v; })
        .Method("GetLeftTime", &Main::GetLeftTime)
        .Static("RebootGame", &Main::RebootGame)
        .Static("RebootFromLua", &Main::RebootFromLua);
}

void RegisterAppConstBindings(binding::ClassRegistry& registry) {
    // A setting's getter returns by value, so a script that alters what it received must assign it
    // back to change the setting. The macros turn the C++ identifier into the script name, so
    // renaming a static in AppConst renames it for scripts too.
    binding::StatelessClass<struct AppConstTag>(registry, "AppConst")
        .HOLLIN_APPCONST_SETTING(DebugMode)
        .HOLLIN_APPCONST_SETTING(luaDebugMode)
        .HOLLIN_APPCONST_SETTING(UpdateMode)
        .HOLLIN_APPCONST_SETTING(EditorUpdate)
        .HOLLIN_APPCONST_SETTING(LuaByteMode)
        .HOLLIN_APPCONST_SETTING(EidtorNotUseBundle)
        .HOLLIN_APPCONST_SETTING(UserId)
        .HOLLIN_APPCONST_SETTING(SocketPort)
        .HOLLIN_APPCONST_SETTING(SocketAddress)
        .HOLLIN_APPCONST_SETTING(AvatarServer)
        .HOLLIN_APPCONST_SETTING(PatchServer)
        .HOLLIN_APPCONST_SETTING(PatchPath)
        .HOLLIN_APPCONST_SETTING(PatchIgnorePaths)
        .HOLLIN_APPCONST_SETTING(PlatformName)
        .HOLLIN_APPCONST_SETTING(Access_info)
        .HOLLIN_APPCONST_SETTING(Channel)
        .HOLLIN_APPCONST_SETTING(m_AppStoreID)
        .HOLLIN_APPCONST_SETTING(AssetCacheSize)
        .HOLLIN_APPCONST_CONSTANT(FirstSceneName)
        .HOLLIN_APPCONST_CONSTANT(PrefabPath)
        .HOLLIN_APPCONST_CONSTANT(HotResourcesPath)
        .HOLLIN_APPCONST_CONSTANT(ScenePath)
        .HOLLIN_APPCONST_CONSTANT(TexPrefabPath)
        .HOLLIN_APPCONST_CONSTANT(AudioPrefabPath)
        .HOLLIN_APPCONST_CONSTANT(SoundPath)
        .HOLLIN_APPCONST_CONSTANT(AppName)
        .HOLLIN_APPCONST_CONSTANT(LuaTempDir)
        .HOLLIN_APPCONST_CONSTANT(AppPrefix)
        .HOLLIN_APPCONST_CONSTANT(ExtName)
        .HOLLIN_APPCONST_CONSTANT(AssetDir)
        .HOLLIN_APPCONST_CONSTANT(AssetDir_win)
        .HOLLIN_APPCONST_CONSTANT(AssetDir_andorid)
        .HOLLIN_APPCONST_CONSTANT(AssetDir_ios)
        .StaticProperty("FrameworkRoot", &AppConst::FrameworkRoot)
        .StaticProperty("lua_folder_path", &AppConst::lua_folder_path)
        .StaticProperty("behaviour_path", &AppConst::behaviour_path)
        .StaticProperty("prefab_path", &AppConst::prefab_path);
}

}  // namespace hollin::core

#undef HOLLIN_APPCONST_SETTING
#undef HOLLIN_APPCONST_CONSTANT
#undef HOLLIN_MAIN_FIELD
