#include "script/runtime/lua_binder.h"

#include <array>
#include <chrono>

#include <fmt/format.h>

#include "binding/class_registry.h"
#include "core/core_bindings.h"
#include "engine/base/log.h"
#include "script/faces/faces.h"
#include "script/runtime/binding_catalog.h"
#include "script/runtime/script_bindings.h"
#include "script/system/system_bindings.h"

namespace hollin::script {

namespace {

using Builtin = void (*)(binding::ClassRegistry&);

constexpr std::array<std::string_view, 15> kGlobal = {"Crypt",
                                                      "PushManager",
                                                      "VantorRichText",
                                                      "GameChooseRotation",
                                                      "AniEventHandler",
                                                      "PageView",
                                                      "ClosePopupOnBg",
                                                      "PerspectiveUI",
                                                      "ColorGroup",
                                                      "PlatformManager",
                                                      "NotiConst",
                                                      "Analytics",
                                                      "Manager",
                                                      "Base",
                                                      "View"};
constexpr std::array<std::string_view, 1> kBinding = {"Debugger"};
constexpr std::array<std::string_view, 1> kEngine = {"Engine"};
constexpr std::array<std::string_view, 1> kTween = {"Tween"};
constexpr std::array<std::string_view, 1> kSkeleton = {"Skeleton"};
constexpr std::array<std::string_view, 13> kHollin = {
    "VectorFunction", "Main",           "Util",           "AppConst",   "LuaHelper",
    "ByteBuffer",     "LuaBehaviour",   "GameManager",    "LuaManager", "PanelManager",
    "SoundManager",   "NetworkManager", "ResourceManager"};
constexpr std::array<std::string_view, 1> kSystem = {"System"};

constexpr std::array<ModuleSlots, 7> kOrder = {{
    {"", kGlobal},
    {"Binding", kBinding},
    {"Engine", kEngine},
    {"Tween", kTween},
    {"Skeleton", kSkeleton},
    {"Hollin", kHollin},
    {"System", kSystem},
}};

constexpr std::string_view kPreloadSlot = "Preload";

/// The module "Engine": the faces of the engine's areas from the bottom up, then scene switching.
void RegisterEngineFaces(binding::ClassRegistry& registry) {
    RegisterSceneFaces(registry);
    RegisterAppFaces(registry);
    RegisterWebFaces(registry);
    RegisterBundleFaces(registry);
    RegisterAudioFaces(registry);
    RegisterInputFaces(registry);
    RegisterSpatialFaces(registry);
    RegisterUiFaces(registry);
    RegisterSceneManagementFaces(registry);
}

/// The slots this library fills itself.
Builtin BuiltinFor(std::string_view slot) {
    static const std::array<std::pair<std::string_view, Builtin>, 16> kBuiltins = {{
        {"NotiConst", core::RegisterNotiConstBindings},
        {"Manager", core::RegisterManagerBindings},
        {"Base", core::RegisterBaseBindings},
        {"View", core::RegisterViewBindings},
        {"Engine", RegisterEngineFaces},
        {"Tween", RegisterTweenFaces},
        {"Skeleton", RegisterSkeletonFaces},
        {"VectorFunction", RegisterVectorFunctionBindings},
        {"Main", core::RegisterMainBindings},
        {"Util", RegisterUtilBindings},
        {"AppConst", core::RegisterAppConstBindings},
        {"LuaHelper", RegisterLuaHelperBindings},
        {"LuaManager", RegisterLuaManagerBindings},
        {"Debugger", RegisterDebuggerFaces},
        {"System", RegisterSystemBindings},
        {kPreloadSlot, RegisterLazySpatialFaces},
    }};
    for (const auto& [name, fn] : kBuiltins)
        if (name == slot) return fn;
    return nullptr;
}

bool Filled(std::string_view slot) {
    return BuiltinFor(slot) || BindingCatalog::Find(slot);
}

void Run(std::string_view slot, binding::ClassRegistry& registry) {
    if (Builtin fn = BuiltinFor(slot))
        fn(registry);
    else if (const auto* entry = BindingCatalog::Find(slot))
        (*entry)(registry);
}

}  // namespace

std::span<const ModuleSlots> RegistrationOrder() {
    return kOrder;
}

void RegisterScriptClasses(binding::ClassRegistry& registry) {
    const auto start = std::chrono::steady_clock::now();
    for (const ModuleSlots& module : kOrder) {
        bool any = false;
        for (std::string_view slot : module.slots) any = any || Filled(slot);
        if (!any) continue;
        registry.BeginModule(module.module);
        for (std::string_view slot : module.slots) Run(slot, registry);
        registry.EndModule();
    }
    Run(kPreloadSlot, registry);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    engine::Log::Info(fmt::format("Register lua type cost time: {}", took.count()));
}

}  // namespace hollin::script
