#pragma once
// The application's identity and paths, device facts, and quitting.
//
// The platform is chosen at start so that every platform branch of the host can run here. Paths
// are set by the player from its command line. Main thread only.

#include <cstdint>
#include <string>

namespace hollin::engine {

enum class RuntimePlatform { Android, IPhonePlayer, WindowsPlayer, WindowsEditor, LinuxPlayer };
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Application {
  public:
    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform p);
    static bool isEditor() { return platform() == RuntimePlatform::WindowsEditor; }
    static bool isMobilePlatform();
    /// "Android", "IPhonePlayer", "WindowsPlayer", "WindowsEditor" or "LinuxPlayer".
    static const char* PlatformName(RuntimePlatform p);
    /// Parses the names above (case-insensitive) and the short forms "android", "ios", "windows",
    /// "editor", "linux". Returns false for anything else.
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

    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability r);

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
