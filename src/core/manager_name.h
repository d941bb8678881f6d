#pragma once
// The names under which the managers are registered.

namespace hollin::core {

struct ManagerName {
    static constexpr const char* Lua = "LuaManager";
    static constexpr const char* Panel = "PanelManager";
    static constexpr const char* Sound = "SoundManager";
    static constexpr const char* Network = "NetworkManager";
    static constexpr const char* Resource = "ResourceManager";
    static constexpr const char* Game = "GameManager";
    static constexpr const char* Push = "PushManager";
    /// Never registered by this host; only named by the shut-down.
    static constexpr const char* Advertisement = "AdvertisementManager";
    /// Never registered by this host; only named by the shut-down.
    static constexpr const char* FacebookSdk = "FacebookSdkManager";
};

}  // namespace hollin::core
