#pragma once
// The boot component of the first scene "AppEnter": applies its scene-set options to AppConst,
// starts the framework, and serves reboots.
//
// Creation (Awake) applies the boot settings; the first enable launches the start-up routine and
// the outside services (BootServices). The start-up routine starts the framework at once on the
// first boot; after a reboot it waits, frame by frame and without limit, until the manager
// registry is empty. Main thread only.

#include <string>
#include <vector>

#include "core/boot_modes.h"
#include "engine/base/object.h"
#include "engine/scene/component.h"
#include "engine/scene/task.h"

namespace hollin::core {

class Main;

/// Main's class-wide fields, per run (a reset of the process state brings back these values).
struct MainStatics {
    engine::Ref<Main> instace;
    bool rebooted = false;
    bool _is_lua_rebooting = false;
};

class Main : public engine::Component {
  private:
    static MainStatics& Statics();

  public:
    /// The live boot component, set when one is created.
    static inline engine::Ref<Main>& instace = Statics().instace;

    // Set in the scene.
    BundleMode m_BundleMode = BundleMode::DEFAULT;
    LuaBundleMode m_LuaBundleMode = LuaBundleMode::DEFAULT;
    UpdateMode m_UpdateMode = UpdateMode::MOBILE_UPDATE;
    /// Debug mode ends up off whatever this says.
    bool m_BootAsRelease = false;
    std::string m_PatchPath;
    /// Never taken: it would be only while debug mode is on at boot, which boot has just switched off.
    std::string m_PatchDebugPath;
    std::vector<std::string> m_PatchIgnorePaths;
    /// Minimum seconds from boot until the scripts are started.
    float m_LogoShowTime = 1.0f;

    /// Engine time at which this component was created.
    float start_time = 0;

    /// Set by the first reboot and never cleared.
    static inline bool& rebooted = Statics().rebooted;
    /// A reboot requested by the scripts, served at the boot component's next update.
    static inline bool& _is_lua_rebooting = Statics()._is_lua_rebooting;

    /// start_time + m_LogoShowTime - now, in seconds; negative once the logo time has passed.
    float GetLeftTime() const;

    /// Reboots at once: requests "AppEnter" as the only scene (loaded at the end of the frame),
    /// sends "Shutdown", and marks `rebooted`.
    static void RebootGame();
    /// Requests a reboot at the boot component's next update, outside the calling script.
    static void RebootFromLua();

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    engine::Task StartUpRoutine();
    bool first_enable_done_ = false;
};

}  // namespace hollin::core
