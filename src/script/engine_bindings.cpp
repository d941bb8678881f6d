/*
 * Registers the engine's classes, statics and enumerations with a ClassRegistry so that Lua
 * scripts can use them. Each Register function covers one area and chains small lambdas which turn
 * script arguments into an engine call, fill in defaults for omitted arguments and reject bad
 * values before the engine sees them. Results go back through the binding layer's converters, with
 * rays and ray cast hits given their own table form first. Script functions travel the other way,
 * wrapped so that the engine can call them later as listeners or completion callbacks, or during
 * the call as audio readers. RegisterEngineBindings runs the areas in order, scene types first,
 * because later classes name them as bases.
 */
#include "script/engine_bindings.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "binding/binding.h"
#include "binding/enumeration.h"
#include "binding/registry_keys.h"
#include "engine/app/application.h"
#include "engine/app/application_events.h"
#include "engine/app/screen.h"
#include "engine/app/settings_store.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/generated_audio_clip.h"
#include "engine/base/asset.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/bundles/bundle.h"
#include "engine/bundles/bundle_request.h"
#include "engine/bundles/resources.h"
#include "engine/scene/async_operation.h"
#include "engine/scene/component.h"
#include "engine/scene/component_types.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/spatial/camera.h"
#include "engine/spatial/physics.h"
#include "engine/ui/screen_capture.h"
#include "engine/web/web_request.h"
#include "script/engine_convert.h"
#include "script/engine_more_bindings.h"
#include "script/engine_ui_bindings.h"
#include "script/member_properties.h"
#include "script/scene_management_bindings.h"
#include "script/script_callback.h"
#include "script/script_errors.h"

namespace hollin::binding {

/// A ray crosses to scripts as a table {origin, direction}.
template <>
struct Conv<engine::Ray> {
    // Leaves exactly one new value on the Lua stack, the table, and returns that count. This
    // relies on PushVector3 leaving one value as well: lua_setfield then finds the table just
    // below it at index -2 and pops the vector.
    static int Push(lua_State* L, const engine::Ray& ray) {
        // The sizes are only hints to Lua: no array part and two named fields. A field added below
        // should raise the second number, though a wrong hint costs a rehash and not correctness.
        lua_createtable(L, 0, 2);
        detail::PushVector3(L, ray.origin);
        lua_setfield(L, -2, "origin");
        detail::PushVector3(L, ray.direction);
        lua_setfield(L, -2, "direction");
        return 1;
    }
};

/// A ray cast hit crosses to scripts as a table {collider, point, distance}.
template <>
struct Conv<engine::RaycastHit> {
    // Builds the hit in the same way as the ray table: push one value, then let lua_setfield store
    // and pop it, so that index -2 is the new table at every step.
    static int Push(lua_State* L, const engine::RaycastHit& hit) {
        lua_createtable(L, 0, 3);
        // The collider goes out as an object reference, so a script can go on to use Collider and
        // Component members on it, while point and distance are plain data copied at the time of
        // the cast.
        Conv<engine::Ref<engine::Collider>>::Push(L, hit.collider);
        lua_setfield(L, -2, "collider");
        detail::PushVector3(L, hit.point);
        lua_setfield(L, -2, "point");
        // The cast widens float to Lua's number type explicitly. A distance such as 0.1f therefore
        // shows its float rounding in a script, and comparing it for equality with 0.1 fails.
        lua_pushnumber(L, static_cast<lua_Number>(hit.distance));
        lua_setfield(L, -2, "distance");
        return 1;
    }
};

}  // namespace hollin::binding

namespace hollin::script {

namespace {

using binding::ClassRegistry;
using binding::FunctionRef;
using namespace engine;

/// The first live component of `object` whose registered type name (or transform kind) is `type`.
Ref<Component> FindComponent(const SceneObject& object, const std::string& type) {
    // Names are compared for equality, with no walk up the base classes: a component whose
    // TypeName is "RectTransform" is not found by asking for "Transform". With two components of
    // one type, the earlier in Components() wins. Empty entries are skipped before they are
    // dereferenced.
    for (const auto& c : object.Components())
        if (c && c->TypeName() == type) return c;
    // An empty Ref is the answer for "not found", so a lookup that fails is a normal result for
    // the script and not an error, unlike AddComponent with an unknown name.
    return {};
}

// Classes are registered from the root down: Object, then Component, then the types that build on
// them. Keep a new class after the one it names in Base. A property given a single lambda has no
// setter and is read-only to scripts.
void RegisterScene(ClassRegistry& r) {
    // Destroy and DestroyImmediate pass the reference on as it comes, with no check here, whereas
    // DontDestroyOnLoad needs a real object to dereference and so takes a pointer it can test.
    r.Class<Object>("Object")
        .Property(
            "name", [](const Object& o) { return o.Name(); },
            [](Object& o, std::string n) { o.SetName(std::move(n)); })
        .Method("GetInstanceID", [](const Object& o) { return o.InstanceId(); })
        .Static("Destroy", [](const Ref<Object>& o) { Destroy(o); })
        .Static("DestroyImmediate", [](const Ref<Object>& o) { DestroyImmediate(o); })
        .Static("DontDestroyOnLoad", [](SceneObject* o) {
            // The engine function takes a reference, so a null pointer has to be stopped here; the
            // call then does nothing and raises no error.
            if (o) DontDestroyOnLoad(*o);
        });

    // Members shared by every component type that names this class as its base. The owner and its
    // transform can only be read, since a component gets its owner through
    // SceneObject.AddComponent.
    r.Class<Component>("Component")
        .Base<Object>()
        .Property("gameObject", [](const Component& c) { return c.gameObject(); })
        .Property("transform", [](const Component& c) { return c.transform(); })
        .Property(
            "enabled", [](const Component& c) { return c.enabled(); },
            [](Component& c, bool on) { c.SetEnabled(on); })
        .Property("isActiveAndEnabled", [](const Component& c) { return c.isActiveAndEnabled(); })
        .Method("GetComponent", [](const Component& c, const std::string& type) {
            // A component may have no owner, and dereferencing the null gameObject would crash, so
            // that case gives the same empty answer as a failed search. Otherwise the search
            // covers the owner's components, which can include this very one.
            return c.gameObject() ? FindComponent(*c.gameObject(), type) : Ref<Component>();
        });

    // The constructor's name is optional, and only an omitted name becomes "New Object"; an empty
    // string given by the script is kept as it is.
    r.Class<SceneObject>("SceneObject")
        .Base<Object>()
        .Constructor(
            [](std::optional<std::string> name) { return SceneObject::Create(name.value_or("New Object")); })
        .Property(
            "tag", [](const SceneObject& o) { return o.tag(); },
            [](SceneObject& o, std::string t) { o.SetTag(std::move(t)); })
        .Property(
            "layer", [](const SceneObject& o) { return o.layer(); },
            [](SceneObject& o, int l) { o.SetLayer(l); })
        .Property("activeSelf", [](const SceneObject& o) { return o.activeSelf(); })
        .Property("activeInHierarchy", [](const SceneObject& o) { return o.activeInHierarchy(); })
        .Property("transform", [](const SceneObject& o) { return o.transform(); })
        .Method("SetActive", [](SceneObject& o, bool on) { o.SetActive(on); })
        .Method("GetComponent",
                [](const SceneObject& o, const std::string& type) { return FindComponent(o, type); })
        .Method("AddComponent",
                [](SceneObject& o, const std::string& type) {
                    // Looks the type up by name before anything is created, so a misspelt name
                    // leaves the object unchanged.
                    const ComponentType* t = ComponentTypes::Find(type);
                    // Raise must not return here, because the next statement dereferences t.
                    // Replacing it with a call that merely logs would turn an unknown type name
                    // into a null access.
                    if (!t)
                        binding::Raise("SceneObject.AddComponent: no component type named '" + type + "'");
                    // The component is created unattached and then joined to the object, so the
                    // script gets it only after AttachComponent has run. Both hold the same
                    // instance: a property set through the returned value changes the attached
                    // component.
                    Ref<Component> c = t->create();
                    o.AttachComponent(c);
                    return c;
                })
        .Static("Find", [](const std::string& name) { return SceneObject::Find(name); })
        .Static("FindWithTag", [](const std::string& tag) { return SceneObject::FindWithTag(tag); })
        .Static("FindGameObjectsWithTag",
                [](const std::string& tag) { return SceneObject::FindGameObjectsWithTag(tag); });

    // Position, rotation and scale are exchanged as whole values: a getter returns a copy, so a
    // script must assign the changed vector back for it to take effect. SetParent keeps the world
    // placement flag at true unless the script passes one, and a null parent is passed on to the
    // engine. lossyScale has no setter; only localScale can be written.
    r.Class<Transform>("Transform")
        .Base<Component>()
        .Property("parent", [](const Transform& t) { return t.parent(); })
        .Method("SetParent", [](Transform& t, Transform* parent,
                                std::optional<bool> stays) { t.SetParent(parent, stays.value_or(true)); })
        .Property("root", [](Transform& t) { return t.root(); })
        .Property("childCount", [](const Transform& t) { return t.childCount(); })
        .Method(
            "GetChild",
            [](const Transform& t, int index) {
                // Indices count from 0, unlike Lua arrays. With a childCount of 3, the values 0 to
                // 2 pass, while -1 and 3 raise an error naming the index; with no children every
                // index is refused. The check must come before the engine call below.
                if (index < 0 || index >= t.childCount())
                    binding::Raise("Transform.GetChild: index " + std::to_string(index) + " is out of range");
                return t.GetChild(index);
            })
        .Method("Find", [](const Transform& t, const std::string& path) { return t.Find(path); })
        .Method("GetSiblingIndex", [](const Transform& t) { return t.GetSiblingIndex(); })
        .Method("SetSiblingIndex", [](Transform& t, int i) { t.SetSiblingIndex(i); })
        .Method("SetAsFirstSibling", [](Transform& t) { t.SetAsFirstSibling(); })
        .Method("SetAsLastSibling", [](Transform& t) { t.SetAsLastSibling(); })
        .Property(
            "localPosition", [](const Transform& t) { return t.localPosition(); },
            [](Transform& t, Vector3 v) { t.SetLocalPosition(v); })
        .Property(
            "position", [](const Transform& t) { return t.position(); },
            [](Transform& t, Vector3 v) { t.SetPosition(v); })
        .Property(
            "localRotation", [](const Transform& t) { return t.localRotation(); },
            [](Transform& t, Quaternion q) { t.SetLocalRotation(q); })
        .Property(
            "rotation", [](const Transform& t) { return t.rotation(); },
            [](Transform& t, Quaternion q) { t.SetRotation(q); })
        .Property(
            "localEulerAngles", [](const Transform& t) { return t.localEulerAngles(); },
            [](Transform& t, Vector3 v) { t.SetLocalEulerAngles(v); })
        .Property(
            "eulerAngles", [](const Transform& t) { return t.eulerAngles(); },
            [](Transform& t, Vector3 v) { t.SetEulerAngles(v); })
        .Property(
            "localScale", [](const Transform& t) { return t.localScale(); },
            [](Transform& t, Vector3 v) { t.SetLocalScale(v); })
        .Property("lossyScale", [](const Transform& t) { return t.lossyScale(); })
        .Method("TransformPoint", [](const Transform& t, Vector3 p) { return t.TransformPoint(p); })
        .Method("InverseTransformPoint",
                [](const Transform& t, Vector3 p) { return t.InverseTransformPoint(p); });

    // Adds the rectangle layout members on top of everything Transform offers. They are
    // two-component vectors, while the inherited position and scale stay three-component; rect is
    // derived and can only be read.
    r.Class<RectTransform>("RectTransform")
        .Base<Transform>()
        .Property(
            "anchorMin", [](const RectTransform& t) { return t.anchorMin(); },
            [](RectTransform& t, Vector2 v) { t.SetAnchorMin(v); })
        .Property(
            "anchorMax", [](const RectTransform& t) { return t.anchorMax(); },
            [](RectTransform& t, Vector2 v) { t.SetAnchorMax(v); })
        .Property(
            "pivot", [](const RectTransform& t) { return t.pivot(); },
            [](RectTransform& t, Vector2 v) { t.SetPivot(v); })
        .Property(
            "sizeDelta", [](const RectTransform& t) { return t.sizeDelta(); },
            [](RectTransform& t, Vector2 v) { t.SetSizeDelta(v); })
        .Property(
            "anchoredPosition", [](const RectTransform& t) { return t.anchoredPosition(); },
            [](RectTransform& t, Vector2 v) { t.SetAnchoredPosition(v); })
        .Property(
            "offsetMin", [](const RectTransform& t) { return t.offsetMin(); },
            [](RectTransform& t, Vector2 v) { t.SetOffsetMin(v); })
        .Property(
            "offsetMax", [](const RectTransform& t) { return t.offsetMax(); },
            [](RectTransform& t, Vector2 v) { t.SetOffsetMax(v); })
        .Property("rect", [](const RectTransform& t) { return t.rect(); })
        .Method("GetWorldCorners", [](const RectTransform& t) {
            // The corners come as a fixed-size sequence and are copied into a vector, which
            // crosses to Lua as a list. The script owns that copy, so changing it does not move
            // the transform.
            const auto c = t.GetWorldCorners();
            return std::vector<Vector3>(c.begin(), c.end());
        });

    // A script polls isDone and progress; the one thing it can change is allowSceneActivation.
    // There is no constructor, so operations reach scripts only as results of other calls.
    r.Class<AsyncOperation>("AsyncOperation")
        .Base<Object>()
        .Property("isDone", [](const AsyncOperation& o) { return o.isDone(); })
        .Property("progress", [](const AsyncOperation& o) { return o.progress(); })
        .Property(
            "allowSceneActivation", [](const AsyncOperation& o) { return o.allowSceneActivation(); },
            [](AsyncOperation& o, bool allow) { o.SetAllowSceneActivation(allow); });
}

/// The script log type of an engine log level (LogType: Error 0, Warning 2, Log 3).
int ScriptLogType(LogLevel level) {
    // Any level other than Error and Warning falls through to 3, so a level added to the engine
    // later would show up as an ordinary log line. The numbers must stay equal to those in the
    // LogType enumeration registered further down, since scripts compare against that.
    return level == LogLevel::Error ? 0 : level == LogLevel::Warning ? 2 : 3;
}

// Registers process-wide services that have no instances: platform constants, application state
// and events, system data, time, logging and stored settings.
void RegisterApplication(ClassRegistry& r) {
    // A Constant is handed its value now, at registration, while a StaticProperty is handed a
    // function that is run when the script reads it. Only values that cannot change during a run
    // belong in the first form.
    r.StaticClass("RuntimePlatform")
        .Constant("Android", RuntimePlatform::Android)
        .Constant("IPhonePlayer", RuntimePlatform::IPhonePlayer)
        .Constant("WindowsPlayer", RuntimePlatform::WindowsPlayer)
        .Constant("WindowsEditor", RuntimePlatform::WindowsEditor)
        .Constant("LinuxPlayer", RuntimePlatform::LinuxPlayer);
    r.StaticClass("NetworkReachability")
        .Constant("NotReachable", NetworkReachability::NotReachable)
        .Constant("ReachableViaCarrierDataNetwork", NetworkReachability::ReachableViaCarrierDataNetwork)
        .Constant("ReachableViaLocalAreaNetwork", NetworkReachability::ReachableViaLocalAreaNetwork);

    // Each Add...Listener function hands the script an id, which is the only handle the matching
    // Remove function accepts. A script that wants to stop listening later has to keep it.
    r.StaticClass("Application")
        .StaticProperty("platform", [] { return Application::platform(); })
        .StaticProperty("isEditor", [] { return Application::isEditor(); })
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
                // The code is taken as a double so that a fraction can be seen and refused; an int
                // parameter could not tell 3.5 from 3. An omitted code means 0, success.
                const double c = code.value_or(0);
                // The range is tested first because converting a double outside int's range is
                // undefined, and && stops before the cast. For 3.5 the cast gives 3, which
                // differs, so it is refused; 255 passes and 256 does not. The test is written as a
                // negated whole so that NaN, for which every comparison is false, is refused too.
                if (!(c >= 0 && c <= 255 && c == static_cast<double>(static_cast<int>(c))))
                    throw binding::HostError(fmt::format(
                        "Application.Quit: the exit code must be a whole number from 0 to 255, not {}", c));
                // By now the value is a whole number from 0 to 255, so this conversion is exact.
                Application::Quit(static_cast<int>(c));
            })
        // AddLogListener(function(text, stackTrace, logType)) -> id: every engine log line, told at the
        // start of the next frame; the stack trace is empty (host lines have none).
        .Static("AddLogListener",
                [](FunctionRef fn) {
                    // The template arguments are the types the script function is told, in order.
                    // The helper is given a name, the function, a step that adds the listener and
                    // returns its id, and a step that removes by that id; the last two must
                    // address the same listener list.
                    return AddSelfRemovingListener<std::string, std::string, int>(
                        "Application.AddLogListener", std::move(fn),
                        [](std::function<void(std::string, std::string, int)> told) {
                            // Bridges two signatures: the engine reports a level and a text, the
                            // script expects text, stack trace and type. The callback is moved
                            // into the inner lambda because that one outlives this call.
                            return ApplicationEvents::AddLogListener(
                                [told = std::move(told)](LogLevel level, const std::string& text) {
                                    // The empty string holds the place of the stack trace. Leaving
                                    // it out would shift the log type into the second argument of
                                    // every script listener.
                                    told(text, std::string(), ScriptLogType(level));
                                });
                        },
                        [](int id) { ApplicationEvents::RemoveLogListener(id); });
                })
        .Static("RemoveLogListener", [](int id) { ApplicationEvents::RemoveLogListener(id); })
        // AddLowMemoryListener(function()) -> id: told when the system warns of low memory.
        .Static("AddLowMemoryListener",
                [](FunctionRef fn) {
                    // The empty argument list means the script function is called with nothing.
                    // That already fits what the engine calls, so the callback is moved in
                    // directly, with no adapter as for log lines.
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
            // This is a request answered through a callback and not a subscription, so there is no
            // id and no matching Remove function. A failure arrives in the callback's third
            // argument, and the return value here says nothing about the identifier itself.
            return ApplicationEvents::RequestAdvertisingIdentifier(
                ReportingCallback<std::string, bool, std::string>(std::move(fn)));
        });
    // Assert and Exception are there for scripts to name, but ScriptLogType yields only 0, 2 and
    // 3, so a log listener that tests for 1 or 4 never matches an engine line.
    Enumeration<int>(r, "LogType",
                     {{"Error", 0}, {"Assert", 1}, {"Warning", 2}, {"Log", 3}, {"Exception", 4}});

    // Read-only facts about the device. Each getter asks the engine again on every read, so a
    // script that needs one often can keep it in a local.
    r.StaticClass("SystemInfo")
        .StaticProperty("deviceUniqueIdentifier", [] { return SystemInfo::deviceUniqueIdentifier(); })
        .StaticProperty("deviceModel", [] { return SystemInfo::deviceModel(); })
        .StaticProperty("deviceName", [] { return SystemInfo::deviceName(); })
        .StaticProperty("operatingSystem", [] { return SystemInfo::operatingSystem(); })
        .StaticProperty("systemMemorySize", [] { return SystemInfo::systemMemorySize(); })
        .StaticProperty("processorCount", [] { return SystemInfo::processorCount(); });

    // Only fixedDeltaTime and timeScale can be written; the clocks and the frame count belong to
    // the engine. The setters pass the value on as given, without a range check here.
    r.StaticClass("Time")
        .StaticProperty("time", [] { return Time::time(); })
        .StaticProperty("unscaledTime", [] { return Time::unscaledTime(); })
        .StaticProperty("deltaTime", [] { return Time::deltaTime(); })
        .StaticProperty("unscaledDeltaTime", [] { return Time::unscaledDeltaTime(); })
        .StaticProperty(
            "fixedDeltaTime", [] { return Time::fixedDeltaTime(); },
            [](float v) { Time::SetFixedDeltaTime(v); })
        .StaticProperty(
            "timeScale", [] { return Time::timeScale(); }, [](float v) { Time::SetTimeScale(v); })
        .StaticProperty("frameCount", [] { return Time::frameCount(); })
        .StaticProperty("realtimeSinceStartup", [] { return Time::realtimeSinceStartup(); });

    // Each function takes one ready string, so joining several values is up to the script.
    r.StaticClass("Log")
        .Static("Info", [](const std::string& text) { Log::Info(text); })
        .Static("Warning", [](const std::string& text) { Log::Warning(text); })
        .Static("Error", [](const std::string& text) { Log::Error(text); });

    // An omitted default is filled in here as 0 or the empty string and then handed to the store.
    // A script that must tell a stored 0 from an absent key has to ask HasKey or pass a default it
    // never stores. The type is chosen by the function name, so a key should be read with the
    // getter matching the setter that wrote it.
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
}

// A request is made with Get, given its headers and timeout, and then sent. The script learns the
// outcome either from the function given to Send or by polling isDone, after which error,
// responseCode, text and bytes describe the result.
void RegisterWebRequests(ClassRegistry& r) {
    r.Class<WebRequest>("WebRequest")
        .Base<Object>()
        .Static("Get", [](const std::string& url) { return WebRequest::Get(url); })
        .Method("SetRequestHeader", [](WebRequest& w, const std::string& name,
                                       const std::string& value) { w.SetRequestHeader(name, value); })
        .Method("SetTimeout", [](WebRequest& w, int seconds) { w.SetTimeout(seconds); })
        // Send([function(request)]): the function runs on the main thread once the request is done.
        .Method("Send",
                [](WebRequest& w, std::optional<FunctionRef> on_done) {
                    // Two kinds of absence are possible: no argument at all, and an argument
                    // holding an empty function reference. Testing the optional first keeps the
                    // second test from dereferencing nothing.
                    if (!on_done || !*on_done) {
                        // Without a function the request goes out all the same, and the script
                        // follows it through isDone and progress.
                        w.Send();
                        return;
                    }
                    // The function is moved into the lambda because completion comes long after
                    // this binding has returned and its arguments are gone. The lambda is mutable
                    // since releasing the function changes the captured copy.
                    w.Send([fn = std::move(*on_done)](WebRequest& done) mutable {
                        // Empty once the state is gone (a reboot while the request was in flight).
                        if (fn) {
                            // The engine makes this call with no script on the stack to receive an
                            // error, so a script error is reported here and must not travel on
                            // into the engine's completion code.
                            try {
                                // The engine passes a plain reference; wrapping it in a Ref gives
                                // the script a counted handle, so it may keep the request after
                                // the callback ends.
                                fn.Invoke(Ref<WebRequest>(&done));
                            } catch (const binding::ScriptError& e) {
                                ScriptErrors::Report(e);
                            }
                        }
                        // Placed after the try block so that it also runs when the script function
                        // failed. It drops the Lua reference here on the main thread, which leaves
                        // nothing of Lua for the lambda's destructor to release on another thread.
                        fn.Release();  // the request may be freed on the web worker later
                    });
                })
        .Property("url", [](const WebRequest& w) { return w.url(); })
        .Property("isSent", [](const WebRequest& w) { return w.isSent(); })
        .Property("isDone", [](const WebRequest& w) { return w.isDone(); })
        .Property("progress", [](const WebRequest& w) { return w.progress(); })
        .Property("error", [](const WebRequest& w) { return w.error(); })
        .Property("responseCode", [](const WebRequest& w) { return static_cast<double>(w.responseCode()); })
        .Property("isNetworkError", [](const WebRequest& w) { return w.isNetworkError(); })
        .Property("isHttpError", [](const WebRequest& w) { return w.isHttpError(); })
        .Property("text", [](const WebRequest& w) { return w.text(); })
        .Property("bytes", [](const WebRequest& w) { return w.bytes(); });
}

// Registers the asset types, the built-in resources and the bundles that assets are loaded from.
// The asset classes expose data for reading only; AudioClip is the one that a script can also
// create here.
void RegisterBundles(ClassRegistry& r) {
    // Has no members of its own; it gives the asset classes below a common base and, through
    // Object, their name and instance id.
    r.Class<Asset>("Asset").Base<Object>();
    r.Class<TextAsset>("TextAsset")
        .Base<Asset>()
        .Property("text", [](const TextAsset& a) { return a.text(); })
        .Property("bytes", [](const TextAsset& a) { return a.bytes(); });
    r.Class<DocumentAsset>("DocumentAsset").Base<Asset>().Property("text", [](const DocumentAsset& a) {
        return a.text();
    });
    r.Class<Texture2D>("Texture2D")
        .Base<Asset>()
        .Property("width", [](const Texture2D& t) { return t.width(); })
        .Property("height", [](const Texture2D& t) { return t.height(); });
    // Create's fourth number is the sample rate, and the unnamed bool after it is accepted but
    // ignored; it still takes its place, so the reader must be the sixth argument. The sample
    // count crosses as a double because the script side has one number form, and a double is exact
    // for whole numbers up to 2^53.
    r.Class<AudioClip>("AudioClip")
        .Base<Asset>()
        .Property("length", [](const AudioClip& c) { return c.length(); })
        .Property("channels", [](const AudioClip& c) { return c.channels(); })
        .Property("frequency", [](const AudioClip& c) { return c.frequency(); })
        .Property("samples", [](const AudioClip& c) { return static_cast<double>(c.samples()); })
        // Create(name, lengthSamples, channels, frequency, stream [, pcmreader [, pcmsetposition]]): a
        // clip whose samples a script makes. pcmreader(data) fills the array `data` (interleaved, -1..1)
        // chunk after chunk; pcmsetposition(frame) is told where reading starts. Both run during the call.
        .Static("Create", [](const std::string& name, std::int64_t frames, int channels, int frequency, bool,
                             std::optional<FunctionRef> reader, std::optional<FunctionRef> set_position) {
            // Stays an empty std::function when the script gives no reader, and is passed on in
            // that state, so CreateAudioClip must cope with both forms.
            PcmReadFunction read;
            // The lambda captures the script function by reference, which holds only because
            // reading ends before this binding returns. If clips were ever read later, on demand,
            // the function would have to be moved in as for WebRequest.Send.
            if (reader && *reader)
                read = [&fn = *reader](std::span<float> samples) {
                    // Makes a new Lua array for each chunk, as long as the chunk, using the script
                    // function to reach its Lua state. A reader should therefore go by the length
                    // of the array it gets and not assume a fixed size, as the last chunk may be
                    // shorter.
                    const binding::TableRef data =
                        binding::TableRef::NewNumberArray(fn, static_cast<int>(samples.size()));
                    // The script fills the table in place. Whatever the function returns is
                    // ignored, so a reader that builds and returns a table of its own has no
                    // effect.
                    fn.Invoke(data);
                    // Copies the table back into the engine's buffer. Zero means that every
                    // element was a number; otherwise the result is the position of a bad one,
                    // counted from 1 as in Lua, since a bad first element could not be told from
                    // success if counting began at 0.
                    if (const int bad = data.ReadNumbers(samples))
                        throw binding::HostError(fmt::format(
                            "AudioClip.Create: the PCM reader left element {} of its data not a number",
                            bad));
                };
            // Built like the reader, with the same by-reference capture and the same limit on its
            // lifetime; it also stays empty when the script gives no function.
            PcmSetPositionFunction position;
            if (set_position && *set_position)
                position = [&fn = *set_position](int frame) { fn.Invoke(frame); };
            // Only GeneratedClipError is translated, which puts the script-facing function name
            // before the engine's message. The error thrown by the reader above already carries
            // that prefix, and errors raised inside the script functions are not meant to be
            // reworded.
            try {
                return CreateAudioClip(name, frames, channels, frequency, read, position);
            } catch (const GeneratedClipError& e) {
                throw binding::HostError(std::string("AudioClip.Create: ") + e.what());
            }
        });

    // Load(path): the built-in resource at `path` (no extension), or nil.
    r.StaticClass("Resources").Static("Load", [](const std::string& path) {
        // The filter accepts any asset, so the path alone decides and the script may get any asset
        // type back. It has to know which members the result offers.
        return Resources::Load(path, [](const Asset&) { return true; });
    });

    // The loaders differ in when the result is there: LoadFromFile gives the bundle itself, while
    // the async and URL forms are followed through a request. Unload's argument has no default, so
    // a script has to state whether the assets already loaded from the bundle go with it.
    r.Class<Bundle>("Bundle")
        .Base<Object>()
        .Static("LoadFromFile", [](const std::string& path) { return Bundle::LoadFromFile(path); })
        .Static("LoadFromFileAsync", [](const std::string& path) { return Bundle::LoadFromFileAsync(path); })
        .Static("LoadFromUrl", [](const std::string& url) { return Bundle::LoadFromUrl(url); })
        .Property("builtName", [](const Bundle& b) { return b.builtName(); })
        .Property("isScene", [](const Bundle& b) { return b.isScene(); })
        .Property("source", [](const Bundle& b) { return b.source(); })
        .Method("GetAllAssetNames", [](const Bundle& b) { return b.assetNames(); })
        .Method("Contains", [](const Bundle& b, const std::string& name) { return b.Contains(name); })
        .Method("LoadAsset", [](Bundle& b, const std::string& name) { return b.LoadAsset(name); })
        .Method("LoadAllAssets", [](Bundle& b) { return b.LoadAllAssets(); })
        .Method("Unload", [](Bundle& b, bool destroy_loaded) { b.Unload(destroy_loaded); });

    // Everything here is read-only and meant for polling: wait for isDone, look at error, then
    // take bundle. The response code is widened to a double as for WebRequest.
    r.Class<BundleRequest>("BundleRequest")
        .Base<Object>()
        .Property("isDone", [](const BundleRequest& q) { return q.isDone(); })
        .Property("progress", [](const BundleRequest& q) { return q.progress(); })
        .Property("error", [](const BundleRequest& q) { return q.error(); })
        .Property("isNetworkError", [](const BundleRequest& q) { return q.isNetworkError(); })
        .Property("isHttpError", [](const BundleRequest& q) { return q.isHttpError(); })
        .Property("responseCode",
                  [](const BundleRequest& q) { return static_cast<double>(q.responseCode()); })
        .Property("bundle", [](const BundleRequest& q) { return q.bundle(); });
}

void RegisterAudio(ClassRegistry& r) {
    // Plain data members are bound through Get and Set with a member pointer, which read and write
    // the field directly. The clip sits in a holder with its own get and Set, and time goes
    // through SetTime, so those need written-out lambdas. An omitted scale in PlayOneShot means 1,
    // full volume.
    r.Class<AudioSource>("AudioSource")
        .Base<Component>()
        .Property(
            "clip", [](const AudioSource& a) { return a.clip.get(); },
            [](AudioSource& a, const Ref<AudioClip>& c) { a.clip.Set(c); })
        .Property("volume", Get(&AudioSource::volume), Set(&AudioSource::volume))
        .Property("pitch", Get(&AudioSource::pitch), Set(&AudioSource::pitch))
        .Property("loop", Get(&AudioSource::loop), Set(&AudioSource::loop))
        .Property("mute", Get(&AudioSource::mute), Set(&AudioSource::mute))
        .Property("playOnAwake", Get(&AudioSource::playOnAwake), Set(&AudioSource::playOnAwake))
        .Property("spatialBlend", Get(&AudioSource::spatialBlend), Set(&AudioSource::spatialBlend))
        .Property("reverbZoneMix", Get(&AudioSource::reverbZoneMix), Set(&AudioSource::reverbZoneMix))
        .Property("priority", Get(&AudioSource::priority), Set(&AudioSource::priority))
        .Property("isPlaying", [](const AudioSource& a) { return a.isPlaying(); })
        .Property(
            "time", [](const AudioSource& a) { return a.time(); },
            [](AudioSource& a, float t) { a.SetTime(t); })
        .Method("Play", [](AudioSource& a) { a.Play(); })
        .Method("Stop", [](AudioSource& a) { a.Stop(); })
        .Method("Pause", [](AudioSource& a) { a.Pause(); })
        .Method("UnPause", [](AudioSource& a) { a.UnPause(); })
        .Method("PlayOneShot", [](AudioSource& a, const Ref<AudioClip>& c,
                                  std::optional<float> scale) { a.PlayOneShot(c, scale.value_or(1)); })
        .Static("PlayClipAtPoint",
                [](const Ref<AudioClip>& c, Vector3 position, std::optional<float> volume) {
                    // Static, so a script needs no AudioSource of its own. An omitted volume means
                    // 1, while an explicit 0 is kept, because value_or looks at presence and not
                    // at the value.
                    return AudioSource::PlayClipAtPoint(c, position, volume.value_or(1));
                });
}

// Registers the screen, layers, cameras, colliders and ray casts. LayerMask.GetMask has two
// overloads, one for a single name, which is wrapped in a one-element list, and one for an array
// of names.
void RegisterCamerasAndPhysics(ClassRegistry& r) {
    // Width and height can only be read one by one; changing them goes through SetResolution,
    // which takes both together.
    r.StaticClass("Screen")
        .StaticProperty("width", [] { return Screen::width(); })
        .StaticProperty("height", [] { return Screen::height(); })
        .Static("SetResolution", [](int width, int height) { Screen::SetResolution(width, height); });
    // CaptureScreenshot("name.png") -> true once queued, false when the player keeps no pictures.
    r.StaticClass("ScreenCapture").Static("CaptureScreenshot", [](const std::string& file_name) {
        // The result tells whether the picture was queued, not that a file exists, so a script
        // should not open it straight after the call.
        return engine::ui::ScreenCapture::Request(file_name);
    });

    // Masks cross as numbers; a mask argument is taken modulo 2^32, so -1 is every layer.
    r.StaticClass("LayerMask")
        .Static("NameToLayer", [](const std::string& name) { return LayerMask::NameToLayer(name); })
        .Static("LayerToName", [](int layer) { return LayerMask::LayerToName(layer); })
        .Static(
            "GetMask", [](const std::string& name) { return LayerMask::GetMask({std::string_view(name)}); },
            [](const std::vector<std::string>& names) { return LayerMask::GetMask(names); });

    // Render listeners: function(camera), told for each enabled camera once a frame after the late
    // updates, pre-render then post-render.
    const auto render_listener = [](const char* name, auto add, auto remove) {
        // Returns the function that is registered, which runs long after this one has ended.
        // Everything is therefore captured by value; capturing by reference would leave it with
        // dangling parameters. The name is kept as a bare pointer, which is fine for the string
        // literals passed below but not for a temporary string.
        return [name, add, remove](FunctionRef fn) {
            // Add and remove must be a matching pair: passing the pre-render adder with the
            // post-render remover would compile and then take the id off the wrong list.
            return AddSelfRemovingListener<Ref<Camera>>(
                std::string("Camera.") + name, std::move(fn),
                [add](std::function<void(Ref<Camera>)> told) {
                    // Cameras arrive as plain references and are wrapped in a Ref, the form the
                    // script side is told. The id that add returns goes back through the helper.
                    return add([told = std::move(told)](Camera& c) { told(Ref<Camera>(&c)); });
                },
                remove);
        };
    };
    // The two listener pairs share the factory above and differ only in the engine functions they
    // are given. Lens settings are plain fields and writable; pixelRect and aspect are computed
    // and read-only. ScreenPointToRay returns its ray as the {origin, direction} table, whose two
    // fields can be passed straight to Physics.Raycast.
    r.Class<Camera>("Camera")
        .Base<Component>()
        .StaticProperty("allCameras", [] { return Camera::allCameras(); })
        .Static("AddPreRender", render_listener("AddPreRender", &Camera::AddPreRenderListener,
                                                &Camera::RemovePreRenderListener))
        .Static("RemovePreRender", [](int id) { Camera::RemovePreRenderListener(id); })
        .Static("AddPostRender", render_listener("AddPostRender", &Camera::AddPostRenderListener,
                                                 &Camera::RemovePostRenderListener))
        .Static("RemovePostRender", [](int id) { Camera::RemovePostRenderListener(id); })
        .Property("orthographic", Get(&Camera::orthographic), Set(&Camera::orthographic))
        .Property("fieldOfView", Get(&Camera::fieldOfView), Set(&Camera::fieldOfView))
        .Property("orthographicSize", Get(&Camera::orthographicSize), Set(&Camera::orthographicSize))
        .Property("nearClipPlane", Get(&Camera::nearClipPlane), Set(&Camera::nearClipPlane))
        .Property("farClipPlane", Get(&Camera::farClipPlane), Set(&Camera::farClipPlane))
        .Property("pixelRect", [](const Camera& c) { return c.pixelRect(); })
        .Property("aspect", [](const Camera& c) { return c.aspect(); })
        .Method("ScreenPointToRay", [](const Camera& c, Vector3 p) { return c.ScreenPointToRay(p); })
        .Method("WorldToScreenPoint", [](const Camera& c, Vector3 p) { return c.WorldToScreenPoint(p); })
        .Method("ScreenToWorldPoint", [](const Camera& c, Vector3 p) { return c.ScreenToWorldPoint(p); });

    r.Class<Collider>("Collider")
        .Base<Component>()
        .Property("center", Get(&Collider::center), Set(&Collider::center));
    // Raycast(origin, direction [, maxDistance [, layerMask]]) -> {collider, point, distance} or nil.
    r.StaticClass("Physics").Static(
        "Raycast", [](Vector3 origin, Vector3 direction, std::optional<float> max_distance,
                      std::optional<std::int64_t> layer_mask) {
            // An omitted distance means no limit. The mask is tested for presence, so an explicit
            // 0 is kept and selects no layer. It comes in as 64 bits so that masks of 2^31 and
            // above fit, and the cast reduces it modulo 2^32: -1 becomes 4294967295 with all 32
            // bits set, and 4294967296 becomes 0. The direction is passed on as given, without
            // being normalised here.
            return Physics::Raycast(
                {origin, direction}, max_distance.value_or(std::numeric_limits<float>::infinity()),
                layer_mask ? static_cast<std::uint32_t>(*layer_mask) : LayerMask::kEverything);
        });
}

}  // namespace

// The single entry point: it fills the given registry and keeps nothing itself, so the same steps
// can be run again for a new registry.
void RegisterEngineBindings(ClassRegistry& registry) {
    // Has to stay first, as Object and Component, registered in here, are named as bases by the
    // web, bundle, audio and camera classes that follow.
    RegisterScene(registry);
    RegisterApplication(registry);
    RegisterWebRequests(registry);
    RegisterBundles(registry);
    RegisterAudio(registry);
    RegisterCamerasAndPhysics(registry);
    // The remaining groups are registered after the core types, so that Object, Component and the
    // transforms are already in the registry when these run.
    RegisterMoreEngineBindings(registry);
    RegisterEngineUiBindings(registry);
    RegisterSceneManagementBindings(registry);
}

}  // namespace hollin::script
