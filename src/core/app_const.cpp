/*
 * Keeps the mutable settings in one shared object and builds each editor path afresh from the
 * engine's data path.
 */
#include "core/app_const.h"

#include "engine/app/application.h"
#include "engine/base/process_local.h"

namespace hollin::core {

AppConstSettings& AppConst::Settings() {
    // A function-local static is built on first call, so the header's reference members can bind
    // to it during static initialisation.
    static engine::ProcessLocal<AppConstSettings> settings{engine::ProcessState::Stage::Core};
    return *settings;
}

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

}  // namespace hollin::core
