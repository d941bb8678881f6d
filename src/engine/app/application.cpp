/*
 * Answers questions about the running application and its machine. The application's settings live
 * in one AppState reached through A(): setters overwrite its fields, getters read them back, and
 * Reset restores the defaults. Most machine facts are asked of the system on each call, but
 * network reachability is kept for a frame and the device identifier until it is replaced. Nothing
 * here takes a lock around that state.
 */
#include "engine/app/application.h"
#include "engine/base/process_local.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <optional>
#include <span>
#include <thread>

#include <fmt/format.h>

#include "engine/app/network_reachability.h"
#include "engine/base/md5.h"
#include "engine/base/time.h"

namespace hollin::engine {

namespace {
struct AppState {
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    std::string streaming_assets = "StreamingAssets";
    std::string persistent = ".hollin-data";
    std::string data = "Assets";
    std::string engine_version = "2026.1.0";
    std::optional<NetworkReachability> reachability;  // set explicitly; else the machine's
    bool offline = false;
    // The machine's, and the frame it was looked at in.
    NetworkReachability machine_reachability = NetworkReachability::NotReachable;
    // Empty until the first look, and an empty optional differs from every frame number, so the
    // first query always examines the interfaces.
    std::optional<std::int64_t> machine_frame;
    int sleep_timeout = -2;
    bool batch_mode = true;
    bool quit = false;
    int exit_code = 0;
    std::string device_id;
};

AppState& A() {
    static ProcessLocal<AppState> s{ProcessState::Stage::Engine, [](AppState&) { Application::Reset(); }};
    return *s;
}

std::string Lower(std::string s) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold for non-ASCII bytes.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

}  // namespace

RuntimePlatform Application::platform() {
    return A().platform;
}
void Application::SetPlatform(RuntimePlatform p) {
    A().platform = p;
}
bool Application::isMobilePlatform() {
    return A().platform == RuntimePlatform::Android || A().platform == RuntimePlatform::IPhonePlayer;
}

const char* Application::PlatformName(RuntimePlatform p) {
    const char* name = NameOf<RuntimePlatform>(kRuntimePlatformNames, p);
    // A value without an entry in the name table still yields a printable name, never null.
    return name ? name : "LinuxPlayer";
}

// Matching ignores case, so "iOS" becomes "ios" and selects IPhonePlayer. On failure the result is
// false and out keeps its previous value.
bool Application::ParsePlatform(const std::string& text, RuntimePlatform& out) {
    // The command line's short forms, beside the names themselves.
    static constexpr EnumName<RuntimePlatform> kShortForms[] = {{"ios", RuntimePlatform::IPhonePlayer},
                                                                {"windows", RuntimePlatform::WindowsPlayer},
                                                                {"editor", RuntimePlatform::WindowsEditor},
                                                                {"linux", RuntimePlatform::LinuxPlayer}};
    const std::string t = Lower(text);
    const auto find = [&](std::span<const EnumName<RuntimePlatform>> names) {
        for (const auto& [name, p] : names)
            if (t == Lower(name)) {
                out = p;
                return true;
            }
        return false;
    };
    // The full names are searched first, so they win over a short form with the same spelling.
    return find(kRuntimePlatformNames) || find(kShortForms);
}

const std::string& Application::streamingAssetsPath() {
    return A().streaming_assets;
}
const std::string& Application::persistentDataPath() {
    return A().persistent;
}
const std::string& Application::dataPath() {
    return A().data;
}
void Application::SetStreamingAssetsPath(std::string p) {
    A().streaming_assets = std::move(p);
}
void Application::SetPersistentDataPath(std::string p) {
    A().persistent = std::move(p);
}
void Application::SetDataPath(std::string p) {
    A().data = std::move(p);
}

const std::string& Application::engineVersion() {
    return A().engine_version;
}
void Application::SetEngineVersion(std::string v) {
    A().engine_version = std::move(v);
}

// Three sources in order of precedence: the offline switch, an explicitly set value, then the
// machine's own interfaces. The last is examined at most once per frame, so repeated calls within
// frame 120 share one result and the first call in frame 121 looks again.
NetworkReachability Application::internetReachability() {
    AppState& a = A();
    if (a.offline) return NetworkReachability::NotReachable;
    if (a.reachability) return *a.reachability;
    if (a.machine_frame != Time::frameCount()) {
        a.machine_reachability = ReachabilityOf(MachineInterfaces());
        a.machine_frame = Time::frameCount();
    }
    return a.machine_reachability;
}
void Application::SetInternetReachability(NetworkReachability r) {
    // Once set, this hides the machine's state until Reset empties the optional again.
    A().reachability = r;
}
void Application::SetOffline(bool offline) {
    // The switch leaves any explicit reachability untouched, so turning it off brings that value
    // back.
    A().offline = offline;
}
bool Application::offline() {
    return A().offline;
}

bool Application::isBatchMode() {
    return A().batch_mode;
}
void Application::SetBatchMode(bool batch) {
    A().batch_mode = batch;
}

int Application::sleepTimeout() {
    return A().sleep_timeout;
}
void Application::SetSleepTimeout(int value) {
    A().sleep_timeout = value;
}

// Only records the request and returns; stopping is up to whoever polls quitRequested. A second
// call replaces the exit code of the first.
void Application::Quit(int exit_code) {
    A().quit = true;
    A().exit_code = exit_code;
}
bool Application::quitRequested() {
    return A().quit;
}
int Application::exitCode() {
    return A().exit_code;
}

void Application::Reset() {
    // The device identifier is carried across the reset, whether it was computed or set, so it
    // stays stable. Everything else returns to its default, including the remembered frame, which
    // forces a new look at the network.
    std::string device = A().device_id;
    A() = AppState{};
    A().device_id = std::move(device);
}

const std::string& SystemInfo::deviceUniqueIdentifier() {
    auto& id = A().device_id;
    // Empty means not yet known, so setting an empty identifier makes the next call derive it
    // again.
    if (id.empty()) {
        // Hashed, so the machine id itself never leaves the machine through game traffic.
        std::ifstream in("/etc/machine-id");
        std::string machine;
        std::getline(in, machine);
        // A missing or unreadable file leaves the string empty, and the host name takes its place.
        if (machine.empty()) machine = deviceName();
        id = Md5Hex("hollin-device:" + machine);
    }
    return id;
}

void SystemInfo::SetDeviceUniqueIdentifier(std::string id) {
    A().device_id = std::move(id);
}

std::string SystemInfo::deviceModel() {
    utsname u{};
    return uname(&u) == 0 ? std::string(u.machine) : std::string("unknown");
}

std::string SystemInfo::deviceName() {
    // The array starts zeroed and its last byte is withheld from gethostname, so a truncated name
    // is still terminated.
    std::array<char, 256> host{};
    return gethostname(host.data(), host.size() - 1) == 0 ? std::string(host.data()) : std::string("unknown");
}

std::string SystemInfo::operatingSystem() {
    utsname u{};
    if (uname(&u) != 0) return "Linux";
    return fmt::format("{} {}", u.sysname, u.release);
}

int SystemInfo::systemMemorySize() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long page = sysconf(_SC_PAGE_SIZE);
    // The result is in MiB. Dividing by 1024 before multiplying keeps the intermediate small:
    // 4194304 pages of 4096 bytes give 4096, then 16777216, then 16384. A failed sysconf returns
    // -1, which ends as 0.
    return pages > 0 && page > 0 ? static_cast<int>(pages / 1024 * page / 1024) : 0;
}

int SystemInfo::processorCount() {
    // hardware_concurrency may return 0 when the count is unknown, so the result is raised to at
    // least 1.
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace hollin::engine
