/*
 * Copies the scene-set options into AppConst at creation, then launches the framework and the
 * outside services on the component's first enable. A script's reboot request only raises a flag,
 * which Update turns into RebootGame. The flags are class-wide, so a boot component created after
 * a reboot still sees that one happened and waits for the old managers to go.
 */
#include "core/main.h"

#include "core/app_const.h"
#include "core/app_facade.h"
#include "core/boot_services.h"
#include "engine/app/application.h"
#include "engine/base/log.h"
#include "engine/base/process_local.h"
#include "engine/base/time.h"
#include "engine/scene/scene_manager.h"

namespace hollin::core {

MainStatics& Main::Statics() {
    static engine::ProcessLocal<MainStatics> statics{engine::ProcessState::Stage::Core};
    return *statics;
}

void Main::Awake() {
    engine::Application::SetSleepTimeout(-1);
    instace = engine::Ref<Main>(this);
    start_time = static_cast<float>(engine::Time::time());
    AppConst::DebugMode = false;
    engine::Log::SetEnabled(BootServices::Get().keep_log_on);
    AppConst::Access_info = engine::SystemInfo::deviceUniqueIdentifier();
    // The default MOBILE_UPDATE gives UpdateMode true and EditorUpdate false; NOT_UPDATE makes
    // both false.
    AppConst::UpdateMode = m_UpdateMode != UpdateMode::NOT_UPDATE;
    AppConst::EditorUpdate = m_UpdateMode == UpdateMode::MOBILE_AND_EDITOR_UPDATE;
    AppConst::luaDebugMode = m_LuaBundleMode == LuaBundleMode::DEFAULT;
    AppConst::PatchIgnorePaths = m_PatchIgnorePaths;
    AppConst::EidtorNotUseBundle = engine::Application::isEditor() && m_BundleMode == BundleMode::DEFAULT;
    // The debug patch path would apply only with debug mode on, and it was switched off above.
    AppConst::PatchPath = AppConst::DebugMode ? m_PatchDebugPath : m_PatchPath;
}

void Main::OnEnable() {
    // Disabling and enabling the component again must not launch a second start-up or another
    // analytics session.
    if (first_enable_done_) return;
    first_enable_done_ = true;
    StartTask(StartUpRoutine());
    auto& services = BootServices::Get();
    if (services.start_analytics_session)
        services.start_analytics_session(services.analytics_app_id, AppConst::Channel);
    if (services.init_crash_reporter) services.init_crash_reporter(services.crash_reporter_app_id);
    if (services.enable_crash_handler) services.enable_crash_handler();
}

engine::Task Main::StartUpRoutine() {
    if (rebooted) {
        while (!AppFacade::Instance().AllManagerRemoved()) co_await engine::NextFrame{};
    }
    AppFacade::Instance().StartUp();
}

void Main::Update() {
    if (!_is_lua_rebooting) return;
    // Cleared before the reboot, so a request is served once even if RebootGame throws.
    _is_lua_rebooting = false;
    RebootGame();
}

float Main::GetLeftTime() const {
    // With start_time 10, a logo time of 1 and the clock at 10.4, the result is 0.6.
    return static_cast<float>(static_cast<double>(start_time) + m_LogoShowTime - engine::Time::time());
}

void Main::RebootGame() {
    engine::SceneManager::LoadScene(AppConst::FirstSceneName);
    AppFacade::Instance().Shutdown();
    rebooted = true;
}

void Main::RebootFromLua() {
    _is_lua_rebooting = true;
}

}  // namespace hollin::core
