#pragma once
// LuaHelper: the managers by name for scripts, and two relay calls. Nothing is cached. Main thread only.

#include <string>

#include "binding/function_ref.h"
#include "binding/value.h"
#include "core/manager.h"
#include "engine/base/object.h"

namespace hollin::script {

class LuaHelper {
  public:
    /// The managers registered as "PanelManager", "ResourceManager", "NetworkManager", "SoundManager",
    /// "GameManager" and "PushManager"; empty when not registered (or destroyed).
    static engine::Ref<core::Manager> GetPanelManager();
    static engine::Ref<core::Manager> GetResManager();
    static engine::Ref<core::Manager> GetNetManager();
    static engine::Ref<core::Manager> GetSoundManager();
    static engine::Ref<core::Manager> GetGameManager();
    static engine::Ref<core::Manager> GetPushManager();

    /// Calls `func` with the bytes (when `func` is not empty), then logs the warning
    /// "OnCallLuaFunc length:>>" and the number of bytes.
    static void OnCallLuaFunc(const binding::Bytes& data, const binding::FunctionRef& func);
    /// Logs the warning "OnJsonCallback data:>>" + data + " lenght:>>" + its length in characters, then
    /// calls `func` with the text (when `func` is not empty).
    static void OnJsonCallFunc(const std::string& data, const binding::FunctionRef& func);
};

}  // namespace hollin::script
