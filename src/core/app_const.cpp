#include "core/app_const.h"

#include "engine/app/application.h"
#include "engine/base/process_state.h"

namespace hollin::core {

std::string AppConst::FrameworkRoot() {
    return engine::Application::dataPath() + "/Hollin";
}
std::string AppConst::lua_folder_path() {
    return engine::Application::dataPath() + "/Hollin/Lua/share/map/";
}
std::string AppConst::behaviour_path() {
    return engine::Application::dataPath() + "/NodeTree/LevelTrigger/";
}
std::string AppConst::prefab_path() {
    return engine::Application::dataPath() + "/Prefabs/Actor/Scene";
}

namespace {
const engine::ProcessState::Registration kReset{engine::ProcessState::Stage::Core, [] { AppConst::Reset(); }};
}  // namespace

void AppConst::Reset() {
    DebugMode = true;
    luaDebugMode = true;
    UpdateMode = true;
    EditorUpdate = false;
    LuaByteMode = true;
    EidtorNotUseBundle = false;
    UserId.clear();
    SocketPort = 10000;
    SocketAddress.clear();
    AvatarServer.clear();
    PatchServer.clear();
    PatchPath.clear();
    PatchIgnorePaths.clear();
    PlatformName = "PC";
    Access_info.clear();
    Channel.clear();
    m_AppStoreID.clear();
    AssetCacheSize = 1000;
}

}  // namespace hollin::core
