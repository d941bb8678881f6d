#pragma once
// Stand-ins for the seven managers that record what they see, registered in the manager catalog.

#include <string>
#include <vector>

#include "core/app_facade.h"
#include "core/manager.h"
#include "core/manager_catalog.h"
#include "core/startup_command.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/task.h"

namespace hollin::core::testing {

struct Seen {
    std::string manager;
    std::vector<std::string> registered;  // the managers of the start-up order registered at its Awake
};

inline std::vector<Seen> g_awakes;
inline std::vector<std::string> g_shutdowns;

class RecordingManager : public Manager {
  public:
    void ShutDown() override {
        g_shutdowns.push_back(type_name);
        Manager::ShutDown();
    }

  protected:
    void Awake() override {
        Seen seen{type_name, {}};
        for (const char* name : StartUpCommand::kAddOrder)
            if (facade().GetManager(name)) seen.registered.push_back(name);
        g_awakes.push_back(seen);
    }
};

template <int I>
class TestManager : public RecordingManager {};

/// Like the update manager: keeps the framework root object across scene loads.
class PersistingGameManager : public RecordingManager {
  protected:
    void Awake() override {
        RecordingManager::Awake();
        engine::DontDestroyOnLoad(*gameObject());
    }
};

/// A resource manager whose shut-down finishes `frames_to_finish` frames after it is asked.
class SlowResourceManager : public RecordingManager {
  public:
    static inline int frames_to_finish = 3;
    static inline int shutdown_requests = 0;
    void ShutDown() override {
        ++shutdown_requests;
        g_shutdowns.push_back(type_name);
        StartTask(FinishLater());
    }

  private:
    engine::Task FinishLater() {
        for (int i = 0; i < frames_to_finish; ++i) co_await engine::NextFrame{};
        Manager::ShutDown();
    }
};

/// Fills the catalog with seven recording managers; with `persistent_root` the game manager keeps
/// the root object across scene loads and the resource manager finishes its shut-down late.
inline void RegisterTestManagers(bool persistent_root = false) {
    g_awakes.clear();
    g_shutdowns.clear();
    SlowResourceManager::shutdown_requests = 0;
    ManagerCatalog::RegisterManager<TestManager<0>>(ManagerName::Lua);
    ManagerCatalog::RegisterManager<TestManager<1>>(ManagerName::Panel);
    ManagerCatalog::RegisterManager<TestManager<2>>(ManagerName::Sound);
    ManagerCatalog::RegisterManager<TestManager<3>>(ManagerName::Network);
    if (persistent_root) {
        ManagerCatalog::RegisterManager<SlowResourceManager>(ManagerName::Resource);
        ManagerCatalog::RegisterManager<PersistingGameManager>(ManagerName::Game);
    } else {
        ManagerCatalog::RegisterManager<TestManager<4>>(ManagerName::Resource);
        ManagerCatalog::RegisterManager<TestManager<5>>(ManagerName::Game);
    }
    ManagerCatalog::RegisterManager<TestManager<6>>(ManagerName::Push);
}

}  // namespace hollin::core::testing
