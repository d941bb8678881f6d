/*
 * Lets scripts read and steer the running application through static classes: its identity and
 * paths, device facts, the clock, the log, stored settings, and the quality and render settings.
 * Getters read the engine at each access, so a script sees the current value rather than one taken
 * at registration. Calls from scripts pass through small lambdas that fill in omitted arguments.
 * Events run the other way: a script function is wrapped, handed to ApplicationEvents, and known
 * afterwards by the id that the matching Remove function takes. The quality and render settings
 * are bound by field address, so their holders must exist before registration.
 */
#include "script/faces/faces.h"

#include <optional>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "binding/binding.h"
#include "binding/enumeration.h"
#include "engine/app/application.h"
#include "engine/app/application_events.h"
#include "engine/app/quality_settings.h"
#include "engine/app/screen.h"
#include "engine/app/settings_store.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "script/faces/engine_convert.h"
#include "script/util/script_callback.h"

namespace hollin::script {

namespace {

using binding::ClassRegistry;
using binding::Enumeration;
using binding::FunctionRef;
using namespace engine;

/// A read-write static property over a static variable.
template <class V, class B>
void StaticField(B& builder, std::string_view name, V* variable) {
    // Both lambdas hold the bare pointer, so the variable must keep its address and outlive the
    // registered class. Reads hand out a copy, and writes move the converted value straight into
    // the variable with no range check or notification; a setting that needs either has to go
    // through a setter function, as sleepTimeout does. V is deduced from the pointer, so the type
    // of the engine's field decides what a script may assign.
    builder.StaticProperty(
        name, [variable] { return *variable; }, [variable](V v) { *variable = std::move(v); });
}

/// The script log type of an engine log level (LogType: Error 0, Warning 2, Log 3).
int ScriptLogType(LogLevel level) {
    // A level other than Error and Warning comes out as 3, so LogLevel::Info is told as Log. The
    // numbers must agree with the LogType enumeration registered below, because listeners compare
    // against it.
    return level == LogLevel::Error ? 0 : level == LogLevel::Warning ? 2 : 3;
}

}  // namespace

// The parameter and return types of the lambdas are what the binding converts, so changing one
// changes what scripts may pass or receive. A std::optional parameter is one that a script may
// leave out.
void RegisterAppFaces(ClassRegistry& r) {
    Enumeration<int>(r, "SleepTimeout", {{"NeverSleep", -1}, {"SystemSetting", -2}});
    // Screen.sleepTimeout and Application.sleepTimeout are two names for one value: both go
    // through Application, so a change made by one is read by the other. width and height have no
    // setter; scripts ask for a new size with SetResolution.
    r.StaticClass("Screen")
        .StaticProperty(
            "sleepTimeout", [] { return Application::sleepTimeout(); },
            [](int v) { Application::SetSleepTimeout(v); })
        .StaticProperty("width", [] { return Screen::width(); })
        .StaticProperty("height", [] { return Screen::height(); })
        .Static("SetResolution", [](int width, int height) { Screen::SetResolution(width, height); });
    Enumeration<RuntimePlatform>(r, "RuntimePlatform", kRuntimePlatformNames);
    r.StaticClass("NetworkReachability")
        .Constant("NotReachable", NetworkReachability::NotReachable)
        .Constant("ReachableViaCarrierDataNetwork", NetworkReachability::ReachableViaCarrierDataNetwork)
        .Constant("ReachableViaLocalAreaNetwork", NetworkReachability::ReachableViaLocalAreaNetwork);

    // Apart from sleepTimeout, the properties here have getters only, so scripts cannot assign
    // them.
    r.StaticClass("Application")
        .StaticProperty("platform", [] { return Application::platform(); })
        .StaticProperty("isEditor", [] { return Application::isEditor(); })
        .StaticProperty("isBatchMode", [] { return Application::isBatchMode(); })
        .StaticProperty("isMobilePlatform", [] { return Application::isMobilePlatform(); })
        .StaticProperty("streamingAssetsPath", [] { return Application::streamingAssetsPath(); })
        .StaticProperty("persistentDataPath", [] { return Application::persistentDataPath(); })
        .StaticProperty("dataPath", [] { return Application::dataPath(); })
        .StaticProperty("engineVersion", [] { return Application::engineVersion(); })
        .StaticProperty("internetReachability", [] { return Application::internetReachability(); })
        .StaticProperty(
            "sleepTimeout", [] { return Application::sleepTimeout(); },
            [](int v) { Application::SetSleepTimeout(v); })
        // Ends the run after the current frame; the code becomes the process's exit status, so it
        // must be one that an exit status can hold (256 would wrap to a successful 0).
        .Static(
            "Quit",
            [](std::optional<double> code) {
                // Quit() without an argument counts as 0. The code is taken as a double, not an
                // int, so that a fraction reaches the check below and is refused there.
                const double c = code.value_or(0);
                // Written as a negated acceptance so that NaN, which fails the comparisons, is
                // refused too. The range tests come first and short-circuit, so the cast to int is
                // reached only for values from 0 to 255, where it is well defined. For 2.5 the
                // cast gives 2, which differs from 2.5, and the call throws; 255 passes, and 256
                // stops at the second test.
                if (!(c >= 0 && c <= 255 && c == static_cast<double>(static_cast<int>(c))))
                    throw binding::HostError(fmt::format(
                        "Application.Quit: the exit code must be a whole number from 0 to 255, not {}", c));
                Application::Quit(static_cast<int>(c));
            })
        // AddLogListener(function(text, stackTrace, logType)) -> id: every engine log line, told at the
        // start of the next frame; the stack trace is empty (host lines have none).
        .Static("AddLogListener",
                [](FunctionRef fn) {
                    // The helper gets the script function together with both operations, adding
                    // and removing, so that it can take the listener off by its id. The template
                    // arguments are the types that the script function is called with, in order:
                    // text, stack trace, log type.
                    return AddSelfRemovingListener<std::string, std::string, int>(
                        "Application.AddLogListener", std::move(fn),
                        [](std::function<void(std::string, std::string, int)> told) {
                            // Adapts the engine's (level, text) to the script's three arguments.
                            // `told` is moved into the inner lambda because the engine calls that
                            // lambda after this one has returned. A warning "disk full" arrives as
                            // ("disk full", "", 2).
                            return ApplicationEvents::AddLogListener(
                                [told = std::move(told)](LogLevel level, const std::string& text) {
                                    told(text, std::string(), ScriptLogType(level));
                                });
                        },
                        [](int id) { ApplicationEvents::RemoveLogListener(id); });
                })
        .Static("RemoveLogListener", [](int id) { ApplicationEvents::RemoveLogListener(id); })
        // AddLowMemoryListener(function()) -> id: told when the system warns of low memory.
        .Static("AddLowMemoryListener",
                [](FunctionRef fn) {
                    // The empty template argument list means that the script function gets no
                    // arguments, so `told` can be passed on as it is, without an adapter.
                    return AddSelfRemovingListener<>(
                        "Application.AddLowMemoryListener", std::move(fn),
                        [](std::function<void()> told) {
                            return ApplicationEvents::AddLowMemoryListener(std::move(told));
                        },
                        [](int id) { ApplicationEvents::RemoveLowMemoryListener(id); });
                })
        .Static("RemoveLowMemoryListener", [](int id) { ApplicationEvents::RemoveLowMemoryListener(id); })
        // RequestAdvertisingIdentifierAsync(function(id, trackingEnabled, error)) -> true; answered
        // at the start of the next frame.
        .Static("RequestAdvertisingIdentifierAsync", [](FunctionRef fn) {
            // The three template arguments must stay in the order in which the engine gives its
            // answer: identifier, tracking flag, error.
            return ApplicationEvents::RequestAdvertisingIdentifier(
                ReportingCallback<std::string, bool, std::string>(std::move(fn)));
        });
    // Log listeners receive only 0, 2 or 3 from ScriptLogType; Assert and Exception are names that
    // scripts may use but that no engine line is told with.
    Enumeration<int>(r, "LogType",
                     {{"Error", 0}, {"Assert", 1}, {"Warning", 2}, {"Log", 3}, {"Exception", 4}});

    r.StaticClass("SystemInfo")
        .StaticProperty("deviceUniqueIdentifier", [] { return SystemInfo::deviceUniqueIdentifier(); })
        .StaticProperty("deviceModel", [] { return SystemInfo::deviceModel(); })
        .StaticProperty("deviceName", [] { return SystemInfo::deviceName(); })
        .StaticProperty("operatingSystem", [] { return SystemInfo::operatingSystem(); })
        .StaticProperty("systemMemorySize", [] { return SystemInfo::systemMemorySize(); })
        .StaticProperty("processorCount", [] { return SystemInfo::processorCount(); });

    // The clock's getters are noexcept: compiled scripts read them as native calls (class_registry.h).
    r.StaticClass("Time")
        .StaticProperty("time", []() noexcept { return Time::time(); })
        .StaticProperty("unscaledTime", []() noexcept { return Time::unscaledTime(); })
        .StaticProperty("deltaTime", []() noexcept { return Time::deltaTime(); })
        .StaticProperty("unscaledDeltaTime", []() noexcept { return Time::unscaledDeltaTime(); })
        .StaticProperty(
            "fixedDeltaTime", []() noexcept { return Time::fixedDeltaTime(); },
            [](float v) { Time::SetFixedDeltaTime(v); })
        .StaticProperty(
            "timeScale", []() noexcept { return Time::timeScale(); }, [](float v) { Time::SetTimeScale(v); })
        .StaticProperty("frameCount", [] { return Time::frameCount(); })
        .StaticProperty("realtimeSinceStartup", []() noexcept { return Time::realtimeSinceStartup(); });

    // These write whatever Debugger.useLog says: that switch is tested only by Debugger.Log. Each
    // takes a single string and does no joining of arguments.
    r.StaticClass("Log")
        .Static("Info", [](const std::string& text) { Log::Info(text); })
        .Static("Warning", [](const std::string& text) { Log::Warning(text); })
        .Static("Error", [](const std::string& text) { Log::Error(text); });

    // The getters' second argument is optional; when it is left out, the store is asked with 0, or
    // with an empty string for GetString.
    r.StaticClass("SettingsStore")
        .Static("GetInt", [](const std::string& key,
                             std::optional<int> d) { return SettingsStore::GetInt(key, d.value_or(0)); })
        .Static("SetInt", [](const std::string& key, int v) { SettingsStore::SetInt(key, v); })
        .Static("GetFloat",
                [](const std::string& key, std::optional<float> d) {
                    return SettingsStore::GetFloat(key, d.value_or(0));
                })
        .Static("SetFloat", [](const std::string& key, float v) { SettingsStore::SetFloat(key, v); })
        .Static("GetString",
                [](const std::string& key, std::optional<std::string> d) {
                    return SettingsStore::GetString(key, d.value_or(std::string()));
                })
        .Static("SetString",
                [](const std::string& key, const std::string& v) { SettingsStore::SetString(key, v); })
        .Static("HasKey", [](const std::string& key) { return SettingsStore::HasKey(key); })
        .Static("DeleteKey", [](const std::string& key) { SettingsStore::DeleteKey(key); })
        .Static("DeleteAll", [] { SettingsStore::DeleteAll(); })
        .Static("Save", [] { SettingsStore::Save(); });

    // The builder is kept in a variable because StaticField takes it by reference, to add further
    // properties after this chain.
    auto quality = r.StaticClass("QualitySettings");
    // SetQualityLevel accepts a second boolean and ignores it, so SetQualityLevel(2, true) and
    // SetQualityLevel(2) do the same.
    quality.StaticProperty("names", [] { return QualitySettings::names(); })
        .Static("GetQualityLevel", [] { return QualitySettings::GetQualityLevel(); })
        .Static("SetQualityLevel",
                [](int level, std::optional<bool>) { QualitySettings::SetQualityLevel(level); });
    // `current` is followed once, here, and not at each access: the properties stay tied to the
    // fields of the object that is current during registration.
    auto& q = *QualitySettings::current;
    StaticField(quality, "vSyncCount", &q.vSyncCount);
    StaticField(quality, "antiAliasing", &q.antiAliasing);
    StaticField(quality, "shadowDistance", &q.shadowDistance);
    StaticField(quality, "pixelLightCount", &q.pixelLightCount);
    StaticField(quality, "masterTextureLimit", &q.masterTextureLimit);

    auto render = r.StaticClass("RenderSettings");
    // Bound in the same way as the quality settings: the field addresses are taken now, and later
    // script writes land directly in this object.
    auto& s = *RenderSettings::current;
    StaticField(render, "fog", &s.fog);
    StaticField(render, "fogColor", &s.fogColor);
    StaticField(render, "fogDensity", &s.fogDensity);
    StaticField(render, "fogStartDistance", &s.fogStartDistance);
    StaticField(render, "fogEndDistance", &s.fogEndDistance);
    StaticField(render, "ambientLight", &s.ambientLight);
}

}  // namespace hollin::script
