#pragma once
// The application's identity and paths, device facts, and quitting.
//
// The platform is chosen at start so that every platform branch of the host can run here. Paths
// are set by the player from its command line. Main thread only.

#include <cstdint>
#include <string>

#include "engine/base/enum_names.h"

namespace hollin::engine {

enum class RuntimePlatform { Android, IPhonePlayer, WindowsPlayer, WindowsEditor, LinuxPlayer };
/// The platforms' names: in the stand-ins' logs, for the player's --platform and as scripts'
/// RuntimePlatform constants.
inline constexpr EnumName<RuntimePlatform> kRuntimePlatformNames[] = {
    {"Android", RuntimePlatform::Android},
    {"IPhonePlayer", RuntimePlatform::IPhonePlayer},
    {"WindowsPlayer", RuntimePlatform::WindowsPlayer},
    {"WindowsEditor", RuntimePlatform::WindowsEditor},
    {"LinuxPlayer", RuntimePlatform::LinuxPlayer}};
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Application {
  public:
    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform p);
    static bool isEditor() { return platform() == RuntimePlatform::WindowsEditor; }
    static bool isMobilePlatform();
    /// Its name in kRuntimePlatformNames.
    static const char* PlatformName(RuntimePlatform p);
    /// Parses the names of kRuntimePlatformNames (case-insensitive) and the short forms "ios",
    /// "windows", "editor" and "linux". Returns false for anything else.
    static bool ParsePlatform(const std::string& text, RuntimePlatform& out);

    /// Read-only packaged resources.
    static const std::string& streamingAssetsPath();
    /// The writable per-user folder.
    static const std::string& persistentDataPath();
    /// The project's data folder (the editor's "Assets" folder).
    static const std::string& dataPath();
    static void SetStreamingAssetsPath(std::string p);
    static void SetPersistentDataPath(std::string p);
    static void SetDataPath(std::string p);

    /// The engine's version string; a change invalidates extracted resources.
    static const std::string& engineVersion();
    static void SetEngineVersion(std::string v);

    /// What the game sees of the network: NotReachable while offline (SetOffline), else the value set
    /// with SetInternetReachability, else the machine's (network_reachability.h), looked at again at
    /// most once a frame.
    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability r);
    /// Makes the game see the network as gone (the player's --offline), or back.
    static void SetOffline(bool offline);
    static bool offline();

    /// The screen sleep time-out: -1 never sleeps, -2 follows the system setting.
    /// True headless (the default), false while a window shows the game.
    static bool isBatchMode();
    static void SetBatchMode(bool batch);
    static int sleepTimeout();
    static void SetSleepTimeout(int value);

    /// Ends the run after the current frame with this exit code.
    static void Quit(int exit_code = 0);
    static bool quitRequested();
    static int exitCode();

    /// Back to the defaults (tests).
    static void Reset();
};

class SystemInfo {
  public:
    /// A stable identifier of this device: set explicitly, else derived from the machine id.
    static const std::string& deviceUniqueIdentifier();
    static void SetDeviceUniqueIdentifier(std::string id);
    static std::string deviceModel();
    static std::string deviceName();
    static std::string operatingSystem();
    static int systemMemorySize();  // MiB
    static int processorCount();
};

}  // namespace hollin::engine
