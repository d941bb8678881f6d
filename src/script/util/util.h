#pragma once
// Util: the small services that host code and scripts share — the data directory and packaged-resource
// paths, clocks, MD5 digests, conversions of script numbers, hit tests, device and network facts, the
// log, calling script functions by name, and the scrambling of script bytes.
//
// Everything is static. The data directory and the script runtime manager are cached on first use;
// both caches, like every member, belong to the main thread. This header does not include Lua.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "binding/function_ref.h"
#include "binding/value.h"
#include "engine/base/math.h"
#include "engine/base/object.h"
#include "engine/tween/tween.h"

namespace hollin::engine {
class RectTransform;
class SceneObject;
class WebRequest;
}  // namespace hollin::engine

namespace hollin::script {

class ScriptRuntime;

/// A calendar date and time of day, as GetDateTime gives it.
struct DateTime {
    int Year = 1970, Month = 1, Day = 1;
    int Hour = 0, Minute = 0, Second = 0;
    /// 0 is Sunday.
    int DayOfWeek = 4;
    /// 1 is the first of January.
    int DayOfYear = 1;
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

class Util {
  public:
    using Bytes = binding::Bytes;
    using Value = binding::Value;

    /// The one-byte key that scrambles script bytes in script bundles; the packer uses the same one.
    static constexpr std::uint8_t aByte = HOLLIN_SCRIPT_KEY;

    // ---- Paths ----
    /// The writable data directory, ending in "/", computed on first use and then kept for the life of
    /// the process. Its name is the application name in lower case ("hollin"). In the editor it is a
    /// sibling of the project's data folder (that folder's parent + "/hollin/"); everywhere else it is
    /// the persistent data path + "/hollin/".
    static const std::string& DataPath();
    /// Forgets the cached data directory (tests).
    static void ResetDataPathCache();
    /// "file://" + DataPath().
    static std::string GetRelativePath();
    /// The packaged resources (streaming assets) path + "/".
    static std::string GetStreamingPath();
    static std::string AppContentPath() { return GetStreamingPath(); }
    static bool IsFileInDataPath(const std::string& file_name);
    /// The whole file. Throws std::runtime_error naming the file when it cannot be read.
    static std::string GetFileText(const std::string& path);

    // ---- Clocks: the system clock in UTC, from 1970-01-01 00:00:00 ----
    /// Milliseconds since the epoch, truncated toward zero.
    static std::int64_t GetMilliSeconds();
    /// Seconds since the epoch at 100-nanosecond resolution.
    static double GetSkynetSeconds();
    /// Whole seconds since the epoch, never with a fraction.
    static double GetUnixTime();
    /// The same three at a given instant, in 100-nanosecond ticks since the epoch. SkynetSecondsAt never
    /// reads a later second than UnixTimeAt: a fraction that would round up to the next whole second is
    /// kept just below it.
    static std::int64_t MilliSecondsAt(std::int64_t ticks);
    static double SkynetSecondsAt(std::int64_t ticks);
    static double UnixTimeAt(std::int64_t ticks);
    /// The epoch in the device's local time zone (with the offset in force at the epoch), plus `unix`
    /// seconds. Throws std::out_of_range outside the years 1..9999.
    static DateTime GetDateTime(std::int64_t unix);

    // ---- Digests: 32 lower-case hexadecimal digits ----
    /// MD5 of the bytes of `source` (scripts' strings are UTF-8).
    static std::string md5(std::string_view source);
    /// MD5 of the file's bytes. Throws std::runtime_error "md5file() fail, error:<reason>".
    static std::string md5file(const std::string& file);

    // ---- Conversions of script values: numbers, or numeric text ----
    /// Rounded to the nearest integer, halves to even. Throws std::invalid_argument for text that is not
    /// a number or a value of another kind, std::out_of_range for a value outside int32.
    static std::int32_t Int(const Value& o);
    /// The same for int64.
    static std::int64_t Long(const Value& o);
    /// To a single-precision float, then rounded to 2 decimals, halves to even. The same errors.
    static float Float(const Value& o);
    /// An integer in [min, max) from the shared random generator; min when max <= min.
    static std::int32_t Random(std::int32_t min, std::int32_t max);
    /// A float in [min, max], both bounds included, from the shared random generator.
    static float Random(float min, float max);
    /// `uid` after its last "_"; unchanged without one.
    static std::string Uid(std::string_view uid);

    // ---- Hit tests ----
    /// Whether pos lies within the x range of the rectangle's bottom corners and the y range of its
    /// left corners, in world space (z ignored; a rotated rectangle is tested by those corners as they are).
    static bool WorldPosInRect(engine::Vector3 pos, const engine::RectTransform& rect);
    /// The same test in the rectangle's local space, so rotation is honoured.
    static bool WorldPosInRectRotated(engine::Vector3 pos, const engine::RectTransform& rect);
    /// The scene object of the nearest collider on the layer named "3D" that the ray from the camera
    /// through the screen point hits within `dis`; empty when none is. Throws std::invalid_argument when
    /// `camera_3d` is not a camera (nil and destroyed included).
    static engine::Ref<engine::SceneObject> Click3DObject(engine::Vector3 screen_pos,
                                                          const engine::Ref<engine::Object>& camera_3d,
                                                          float dis);

    // ---- Device and network ----
    static bool NetAvailable();
    static bool IsWifi();
    /// The last IPv4 address that a lookup of this host's own name lists; "" when none or on failure.
    static std::string GetAddressIP();
    /// The trimmed text of "/sys/class/net/wlan0/address"; "" when it cannot be read.
    static std::string GetMacAddress();
    static std::string GetDeviceType();
    static std::string GetOperatingSystem();
    static std::string GetSystemVersion() { return GetOperatingSystem(); }
    static std::string GetDeviceUniqueIdentifier();
    /// The system language's name ("English", "ChineseSimplified", ..., "Unknown") from the locale.
    static std::string GetSystemLangugeStr();
    /// Vibrates the device once. Headless devices have nothing to shake; the request is logged.
    static void ShakeScreen();
    /// Sends a GET for `url` to `ip` instead of the URL's host, with that host in the "Host" header.
    /// The host is the text between the first "//" and the next "/"; it is replaced by `ip` where it
    /// stands (the path is left alone). Throws std::invalid_argument for a URL without "//" or a host.
    static engine::Ref<engine::WebRequest> CreateHostWWW(const std::string& url, const std::string& ip);

    // ---- The engine log ----
    static void Log(std::string_view str);
    static void LogWarning(std::string_view str);
    static void LogError(std::string_view str);

    // ---- Calling scripts by name ----
    /// CallFunction(module + "." + func, args) on the registered script runtime manager; empty when
    /// there is no manager or no such function. A script error propagates as binding::ScriptError.
    static std::optional<std::vector<Value>> CallMethod(std::string_view module, std::string_view func,
                                                        std::span<const Value> args = {});
    /// GetFunction(moduleName, funcName) on the registered manager; empty when there is none.
    static binding::FunctionRef GetLuaFunction(std::string_view moduleName, std::string_view funcName);
    /// A tween completion callback that calls `func` without arguments (nothing once `func` is empty). A
    /// script error inside goes to the script error report, since no caller can receive it.
    static engine::tween::TweenCallback GenTweenCallback(binding::FunctionRef func);
    /// The registered script runtime manager, cached; looked up again when the cache is empty or destroyed.
    /// Null when none is registered or it is destroyed; core::InvalidCastError when the manager
    /// registered as "LuaManager" is not a script runtime.
    static ScriptRuntime* LuaMgr();

    // ---- Memory and environment ----
    /// Returns freed host memory to the system, then collects the script state of the registered manager.
    static void ClearMemory();
    static int GetLuaObjectCount() { return 0; }
    static bool CheckEnvironment() { return true; }
    /// 0 outside the editor. In the editor: -1 when the project's "StreamingAssets" folder is missing,
    /// empty or has no "files.txt"; else 0 (the host's bindings are compiled in, so there is no
    /// generated-bindings folder to miss).
    static int CheckRuntimeFile();

    // ---- Script scrambling: every byte XOR aByte, into a new array ----
    static Bytes ProtectLua(std::span<const std::uint8_t> buffer);
    static Bytes UnProtectLua(std::span<const std::uint8_t> buffer) { return ProtectLua(buffer); }
};

}  // namespace hollin::script
