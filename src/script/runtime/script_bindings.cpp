#include "script/runtime/script_bindings.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "binding/binding.h"
#include "binding/registry_keys.h"
#include "binding/stateless_object.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/web/web_request.h"
#include "script/runtime/lua_helper.h"
#include "script/runtime/lua_manager.h"
#include "script/system/system_values.h"
#include "script/util/util.h"
#include "script/util/vector_function.h"

namespace hollin::script {

/// A script number that is a whole int32. Routes Util.Random(1, 10) to the integer form while
/// Util.Random(0.5, 2) reaches the float form (scripts have only one number type).
struct WholeInt {
    std::int32_t value = 0;
};

}  // namespace hollin::script

namespace hollin::binding {

template <>
struct Conv<script::WholeInt> {
    static TypeShape Shape() { return TypeShape::Named("integer"); }
    static bool Test(lua_State* L, int i) {
        if (lua_type(L, i) != LUA_TNUMBER) return false;
        const double d = static_cast<double>(lua_tonumber(L, i));
        return std::trunc(d) == d && d >= -2147483648.0 && d <= 2147483647.0;
    }
    static script::WholeInt Get(lua_State* L, int i) {
        return {static_cast<std::int32_t>(static_cast<double>(lua_tonumber(L, i)))};
    }
};

}  // namespace hollin::binding

namespace hollin::script {

namespace {

using binding::Bytes;
using binding::ByteView;
using binding::ClassRegistry;
using binding::FunctionRef;
using binding::Value;
using binding::VarArgs;

const engine::RectTransform& RequireRect(const engine::RectTransform* rect, const char* op) {
    if (!rect) binding::Raise(std::string(op) + ": the rectangle transform is nil or destroyed");
    return *rect;
}

/// The class table registered under a full class name ("Hollin.Util", "NotiConst"), or nil.
int GetType(lua_State* L) {
    if (lua_type(L, 1) != LUA_TSTRING) return luaL_error(L, "LuaHelper.GetType: expects a class name");
    int table = LUA_NOREF;
    bool failed = false;
    try {
        size_t len = 0;
        const char* name = lua_tolstring(L, 1, &len);
        if (const binding::ClassInfo* c = ClassRegistry::Of(L).FindQualified(std::string_view(name, len)))
            table = c->class_table;
    } catch (const std::exception& e) {
        binding::detail::SetPendingError(std::string("LuaHelper.GetType: ") + e.what());
        failed = true;
    }
    if (failed) return binding::detail::RaisePending(L, 1);
    if (table == LUA_NOREF)
        lua_pushnil(L);
    else
        lua_rawgeti(L, LUA_REGISTRYINDEX, table);
    return 1;
}

}  // namespace

void RegisterVectorFunctionBindings(ClassRegistry& registry) {
    binding::StatelessClass<struct VectorFunctionTag>(registry, "VectorFunction")
        .Static("Distance", &VectorFunction::Distance)
        .Static("MoveTowards",
                static_cast<engine::Vector3 (*)(engine::Vector3, engine::Vector3, float)>(
                    &VectorFunction::MoveTowards),
                static_cast<engine::Vector2 (*)(engine::Vector2, engine::Vector2, float)>(
                    &VectorFunction::MoveTowards))
        .Static("GetRandomVector2", &VectorFunction::GetRandomVector2)
        .Static("GetRectDis", &VectorFunction::GetRectDis)
        // The script's table is sorted in place too, as the host list would be.
        .Static("ConvexHull", [](const binding::TableRef& list) {
            if (!list) binding::Raise("VectorFunction.ConvexHull: expects a list of Vector3");
            std::vector<engine::Vector3> points;
            const int n = list.Length();
            points.reserve(static_cast<size_t>(n));
            for (int k = 1; k <= n; ++k) {
                const Value item = list.Get(k);
                const auto* t = item.Get<binding::TableRef>();
                const Value x = t ? t->Get("x") : Value(), y = t ? t->Get("y") : Value(),
                            z = t ? t->Get("z") : Value();
                if (!x.Is<double>() || !y.Is<double>() || !z.Is<double>())
                    binding::Raise("VectorFunction.ConvexHull: item " + std::to_string(k) +
                                   " is not a Vector3");
                points.push_back({static_cast<float>(x.Number()), static_cast<float>(y.Number()),
                                  static_cast<float>(z.Number())});
            }
            std::vector<engine::Vector3> hull = VectorFunction::ConvexHull(points);
            for (int k = 1; k <= n; ++k) list.Set(k, Value(points[static_cast<size_t>(k - 1)]));
            return hull;
        });
}

void RegisterUtilBindings(ClassRegistry& registry) {
    binding::StatelessClass<struct UtilTag>(registry, "Util")
        .StaticProperty("DataPath", [] { return Util::DataPath(); })
        .Static("GetRelativePath", &Util::GetRelativePath)
        .Static("GetStreamingPath", &Util::GetStreamingPath)
        .Static("AppContentPath", &Util::AppContentPath)
        .Static("IsFileInDataPath", &Util::IsFileInDataPath)
        .Static("GetFileText", &Util::GetFileText)
        .Static("GetMilliSeconds", [] { return static_cast<double>(Util::GetMilliSeconds()); })
        .Static("GetSkynetSeconds", &Util::GetSkynetSeconds)
        .Static("GetUnixTime", &Util::GetUnixTime)
        // A System.DateTime of local kind.
        .Static("GetDateTime",
                [](std::int64_t unix) {
                    const DateTime d = Util::GetDateTime(unix);
                    return engine::DateTime::FromParts(d.Year, d.Month, d.Day, d.Hour, d.Minute, d.Second, 0,
                                                       engine::DateTimeKind::Local);
                })
        .Static("md5", [](const std::string& source) { return Util::md5(source); })
        .Static("md5file", &Util::md5file)
        .Static("Int", &Util::Int)
        .Static("Long", [](const Value& o) { return static_cast<double>(Util::Long(o)); })
        .Static("Float", &Util::Float)
        .Static(
            "Random", [](WholeInt min, WholeInt max) { return Util::Random(min.value, max.value); },
            [](float min, float max) { return Util::Random(min, max); })
        .Static("Uid", [](const std::string& uid) { return Util::Uid(uid); })
        .Static("WorldPosInRect",
                [](engine::Vector3 pos, const engine::RectTransform* rect) {
                    return Util::WorldPosInRect(pos, RequireRect(rect, "Util.WorldPosInRect"));
                })
        .Static("WorldPosInRectRotated",
                [](engine::Vector3 pos, const engine::RectTransform* rect) {
                    return Util::WorldPosInRectRotated(pos, RequireRect(rect, "Util.WorldPosInRectRotated"));
                })
        .Static("Click3DObject", &Util::Click3DObject)
        .StaticProperty("NetAvailable", &Util::NetAvailable)
        .StaticProperty("IsWifi", &Util::IsWifi)
        .Static("GetAddressIP", &Util::GetAddressIP)
        .Static("GetMacAddress", &Util::GetMacAddress)
        .Static("GetDeviceType", &Util::GetDeviceType)
        .Static("GetOperatingSystem", &Util::GetOperatingSystem)
        .Static("GetSystemVersion", &Util::GetSystemVersion)
        .Static("GetDeviceUniqueIdentifier", &Util::GetDeviceUniqueIdentifier)
        .Static("GetSystemLangugeStr", &Util::GetSystemLangugeStr)
        .Static("ShakeScreen", &Util::ShakeScreen)
        .Static("CreateHostWWW", &Util::CreateHostWWW)
        .Static("Log", [](const std::string& s) { Util::Log(s); })
        .Static("LogWarning", [](const std::string& s) { Util::LogWarning(s); })
        .Static("LogError", [](const std::string& s) { Util::LogError(s); })
        .Static("CallMethod", [](const std::string& module, const std::string& func,
                                 const VarArgs& args) { return Util::CallMethod(module, func, args.values); })
        .Static("GetLuaFunction", [](const std::string& module,
                                     const std::string& func) { return Util::GetLuaFunction(module, func); })
        .Static("GenTweenCallback", [](FunctionRef func) { return Util::GenTweenCallback(std::move(func)); })
        .Static("ClearMemory", &Util::ClearMemory)
        .Static("GetLuaObjectCount", &Util::GetLuaObjectCount)
        .Static("CheckEnvironment", &Util::CheckEnvironment)
        .Static("CheckRuntimeFile", &Util::CheckRuntimeFile)
        .Static("ProtectLua", [](ByteView buffer) { return Util::ProtectLua(buffer); })
        .Static("UnProtectLua", [](ByteView buffer) { return Util::UnProtectLua(buffer); });
}

void RegisterLuaHelperBindings(ClassRegistry& registry) {
    registry.StaticClass("LuaHelper")
        .Raw("GetType", GetType)
        .Static("GetPanelManager", &LuaHelper::GetPanelManager)
        .Static("GetResManager", &LuaHelper::GetResManager)
        .Static("GetNetManager", &LuaHelper::GetNetManager)
        .Static("GetSoundManager", &LuaHelper::GetSoundManager)
        .Static("GetGameManager", &LuaHelper::GetGameManager)
        .Static("GetPushManager", &LuaHelper::GetPushManager)
        .Static("OnCallLuaFunc",
                [](const Bytes& data, const FunctionRef& func) { LuaHelper::OnCallLuaFunc(data, func); })
        .Static("OnJsonCallFunc", [](const std::string& data, const FunctionRef& func) {
            LuaHelper::OnJsonCallFunc(data, func);
        });
}

void RegisterLuaManagerBindings(ClassRegistry& registry) {
    registry.Class<LuaManager>("LuaManager")
        .Base<core::Manager>()
        .Method("InitStart", [](LuaManager& m) { m.InitStart(); })
        .Method("InitLuaBundle", [](LuaManager& m) { m.InitLuaBundle(); })
        .Method("DoFile",
                [](LuaManager& m, const std::string& file) { return binding::Results{m.DoFile(file)}; })
        .Method("CallFunction", [](LuaManager& m, const std::string& name,
                                   const VarArgs& args) { return m.CallFunction(name, args.values); })
        .Method("GetFunction", [](const LuaManager& m, const std::string& module,
                                  const std::string& func) { return m.GetFunction(module, func); })
        .Method("LuaGC", [](LuaManager& m) { m.LuaGC(); });
}

}  // namespace hollin::script
