#pragma once
// Process-wide application settings and path constants.
//
// The mutable settings have the initial values below: boot overwrites several of them (see Main),
// scripts read and write all of them, and everything else survives a reboot. They are per-run state
// (a reset of the process state brings back the initial values); each AppConst setting names its
// place in it, so code reads and writes `AppConst::PatchServer` as a plain variable. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

namespace hollin::core {

/// The settings with their initial values; "boot:" notes what Main sets at every boot.
struct AppConstSettings {
    bool DebugMode = true;      // boot: false
    bool luaDebugMode = true;   // boot: m_LuaBundleMode == DEFAULT
    bool UpdateMode = true;     // boot: m_UpdateMode != NOT_UPDATE
    bool EditorUpdate = false;  // boot: m_UpdateMode == MOBILE_AND_EDITOR_UPDATE
    bool LuaByteMode = true;
    bool EidtorNotUseBundle = false;  // boot: in the editor and m_BundleMode == DEFAULT
    std::string UserId;
    int32_t SocketPort = 10000;
    std::string SocketAddress;
    std::string AvatarServer;
    std::string PatchServer;
    std::string PatchPath;                      // boot: m_PatchPath
    std::vector<std::string> PatchIgnorePaths;  // boot: m_PatchIgnorePaths
    std::string PlatformName = "PC";            // "Android" on Android (update manager)
    std::string Access_info;                    // boot: the device's unique identifier
    std::string Channel;                        // set by the platform bridge
    std::string m_AppStoreID;                   // set by the platform bridge
    int32_t AssetCacheSize = 1000;
};

class AppConst {
  private:
    /// This run's settings, reset in place, so the names below always refer to them.
    static AppConstSettings& Settings();

  public:
    // Settings.
    static inline bool& DebugMode = Settings().DebugMode;
    static inline bool& luaDebugMode = Settings().luaDebugMode;
    static inline bool& UpdateMode = Settings().UpdateMode;
    static inline bool& EditorUpdate = Settings().EditorUpdate;
    static inline bool& LuaByteMode = Settings().LuaByteMode;
    static inline bool& EidtorNotUseBundle = Settings().EidtorNotUseBundle;
    static inline std::string& UserId = Settings().UserId;
    static inline int32_t& SocketPort = Settings().SocketPort;
    static inline std::string& SocketAddress = Settings().SocketAddress;
    static inline std::string& AvatarServer = Settings().AvatarServer;
    static inline std::string& PatchServer = Settings().PatchServer;
    static inline std::string& PatchPath = Settings().PatchPath;
    static inline std::vector<std::string>& PatchIgnorePaths = Settings().PatchIgnorePaths;
    static inline std::string& PlatformName = Settings().PlatformName;
    static inline std::string& Access_info = Settings().Access_info;
    static inline std::string& Channel = Settings().Channel;
    static inline std::string& m_AppStoreID = Settings().m_AppStoreID;
    static inline int32_t& AssetCacheSize = Settings().AssetCacheSize;

    // Constants.
    static constexpr const char* FirstSceneName = "AppEnter";
    static constexpr const char* PrefabPath = "prefabs/";
    static constexpr const char* HotResourcesPath = "hotresources/";
    static constexpr const char* ScenePath = "scenes/";
    static constexpr const char* TexPrefabPath = "textureprefab/";
    static constexpr const char* AudioPrefabPath = "audioprefab/";
    static constexpr const char* SoundPath = "hotresources/sound";
    /// Lower-cased, the name of the data directory.
    static constexpr const char* AppName = "Hollin";
    static constexpr const char* LuaTempDir = "Lua/";
    /// Also the start of the sound manager's stored setting keys.
    static constexpr const char* AppPrefix = "Hollin_";
    static constexpr const char* ExtName = ".unity3d";
    /// Also the name of the bundle-manifest bundle.
    static constexpr const char* AssetDir = "StreamingAssets";
    static constexpr const char* AssetDir_win = "StreamingAssets_win";
    static constexpr const char* AssetDir_andorid = "StreamingAssets_android";
    static constexpr const char* AssetDir_ios = "StreamingAssets_ios";

    // Editor paths: the project data path followed by a fixed suffix.
    static std::string FrameworkRoot();    // "/Hollin"
    static std::string lua_folder_path();  // "/Hollin/Lua/share/map/"
    static std::string behaviour_path();   // "/NodeTree/LevelTrigger/"
    static std::string prefab_path();      // "/Prefabs/Actor/Scene"
};

}  // namespace hollin::core
