#include "core/first_scene.h"

#include "core/app_const.h"
#include "core/facade.h"
#include "engine/scene/component_types.h"
#include "engine/scene/scene_manager.h"

#include <utility>

#include <nlohmann/json.hpp>

namespace hollin::core {

engine::Json AppEnterSceneDocument() {
    engine::Json main_component = {{"type", "Main"}, {"fields", {{"m_LogoShowTime", 1.0}}}};
    // The framework root object carries the audio source the sound manager plays music on.
    engine::Json music_source = {{"type", "AudioSource"}, {"fields", {{"playOnAwake", false}}}};
    engine::Json objects = engine::Json::array(
        {{{"name", Facade::kRootObjectName}, {"components", engine::Json::array({music_source})}}});
    // The store bridge, where the player provides it, comes before the boot component: it sets the channel
    // that the boot component's analytics start passes.
    if (engine::ComponentTypes::Find(kPlatformManagerType))
        objects.push_back({{"name", kPlatformManagerType},
                           {"components", engine::Json::array({{{"type", kPlatformManagerType}}})}});
    objects.push_back({{"name", "Main"}, {"components", engine::Json::array({main_component})}});
    return {{"name", AppConst::FirstSceneName}, {"objects", std::move(objects)}};
}

bool RegisterFirstScene() {
    if (engine::SceneManager::HasScene(AppConst::FirstSceneName)) return false;
    engine::SceneManager::RegisterScene(AppConst::FirstSceneName, AppEnterSceneDocument());
    return true;
}

}  // namespace hollin::core
