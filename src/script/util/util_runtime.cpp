// Util: calling scripts by name, the tween callback, memory, the environment checks and the script
// scrambler.

#include <malloc.h>

#include <filesystem>
#include <system_error>

#include "binding/script_error.h"
#include "core/app_facade.h"
#include "core/base.h"
#include "core/manager_name.h"
#include "engine/app/application.h"
#include "engine/base/process_local.h"
#include "script/util/script_callback.h"
#include "script/util/script_errors.h"
#include "script/util/script_runtime.h"
#include "script/util/util.h"

namespace hollin::script {

namespace fs = std::filesystem;

namespace {

engine::Ref<core::Manager>& LuaMgrCache() {
    static engine::ProcessLocal<engine::Ref<core::Manager>> cache{engine::ProcessState::Stage::Host};
    return *cache;
}

bool IsNonEmptyDirectory(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir, ec) && !fs::is_empty(dir, ec) && !ec;
}

}  // namespace

ScriptRuntime* Util::LuaMgr() {
    auto& cache = LuaMgrCache();
    if (!cache) cache = core::AppFacade::Instance().GetManager(core::ManagerName::Lua);
    if (!cache) return nullptr;
    auto* runtime = dynamic_cast<ScriptRuntime*>(cache.get());
    if (!runtime) core::ThrowManagerCast(core::ManagerName::Lua, *cache.get(), typeid(ScriptRuntime));
    return runtime;
}

std::optional<std::vector<binding::Value>> Util::CallMethod(std::string_view module, std::string_view func,
                                                            std::span<const Value> args) {
    ScriptRuntime* mgr = LuaMgr();
    if (!mgr) return std::nullopt;
    return mgr->CallFunction(std::string(module) + "." + std::string(func), args);
}

binding::FunctionRef Util::GetLuaFunction(std::string_view moduleName, std::string_view funcName) {
    ScriptRuntime* mgr = LuaMgr();
    if (!mgr) return {};
    return mgr->GetFunction(moduleName, funcName);
}

engine::tween::TweenCallback Util::GenTweenCallback(binding::FunctionRef func) {
    engine::tween::TweenCallback callback = ReportingCallback<>(std::move(func));
    if (!callback) callback = [] {};  // host code may call it whatever the handle was
    return callback;
}

void Util::ClearMemory() {
    malloc_trim(0);
    if (ScriptRuntime* mgr = LuaMgr()) mgr->LuaGC();
}

int Util::CheckRuntimeFile() {
    if (!engine::Application::isEditor()) return 0;
    const fs::path streaming = engine::Application::dataPath() + "/StreamingAssets/";
    std::error_code ec;
    if (!IsNonEmptyDirectory(streaming) || !fs::exists(streaming / "files.txt", ec)) return -1;
    return 0;
}

Util::Bytes Util::ProtectLua(std::span<const std::uint8_t> buffer) {
    Bytes out(buffer.begin(), buffer.end());
    for (auto& b : out) b ^= aByte;
    return out;
}

}  // namespace hollin::script
