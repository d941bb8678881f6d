#pragma once
// Process-wide application settings and path constants.
//
// The mutable settings are plain static variables with the initial values below: boot overwrites
// several of them (see Main), scripts read and write all of them, and everything else survives a
// reboot. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

namespace hollin::core {

class AppConst {
  public:
    // Settings. Initial values; "boot:" notes what Main sets at every boot.
    static inline bool DebugMode = true;      // boot: false
    static inline bool luaDebugMode = true;   // boot: m_LuaBundleMode == DEFAULT
    static inline bool UpdateMode = true;     // boot: m_UpdateMode != NOT_UPDATE
    static inline bool EditorUpdate = false;  // boot: m_UpdateMode == MOBILE_AND_EDITOR_UPDATE
    static inline bool LuaByteMode = true;
    static inline bool EidtorNotUseBundle = false;  // boot: in the editor and m_BundleMode == DEFAULT
    static inline std::string UserId;
    static inline int32_t SocketPort = 10000;
    static inline std::string SocketAddress;
    static inline std::string AvatarServer;
    static inline std::string PatchServer;
    static inline std::string PatchPath;                      // boot: m_PatchPath
    static inline std::vector<std::string> PatchIgnorePaths;  // boot: m_PatchIgnorePaths
    static inline std::string PlatformName = "PC";            // "Android" on Android (update manager)
    static inline std::string Access_info;                    // boot: the device's unique identifier
    static inline std::string Channel;                        // set by the platform bridge
    static inline std::string m_AppStoreID;                   // set by the platform bridge
    static inline int32_t AssetCacheSize = 1000;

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

    /// Every setting back to its initial value (tests; a fresh player).
    static void Reset();
};

}  // namespace hollin::core
