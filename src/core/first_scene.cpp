/*
 * Describes the first scene as a JSON document and registers it only while its name is free, so a
 * scene registered earlier wins.
 */
#include "core/first_scene.h"

#include "core/app_const.h"
#include "core/facade.h"
#include "engine/scene_manager.h"

#include <nlohmann/json.hpp>

namespace hollin::core {

engine::Json AppEnterSceneDocument() {
    // The type and field names must match those that RegisterCoreTypes gives to the engine. Fields
    // not listed keep the defaults from the class.
    engine::Json main_component = {{"type", "Main"}, {"fields", {{"m_LogoShowTime", 1.0}}}};
    return {{"name", AppConst::FirstSceneName},
            {"objects", engine::Json::array(
                            {{{"name", Facade::kRootObjectName}},
                             {{"name", "Main"}, {"components", engine::Json::array({main_component})}}})}};
}

bool RegisterFirstScene() {
    if (engine::SceneManager::HasScene(AppConst::FirstSceneName)) return false;
    engine::SceneManager::RegisterScene(AppConst::FirstSceneName, AppEnterSceneDocument());
    return true;
}

}  // namespace hollin::core
