#include "app/player.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/crash_test.h"
#include "app/debugger/debug_session.h"
#include "app/host_registration.h"
#include "app/log_output.h"
#include "app/low_memory_feed.h"
#include "app/offline_feed.h"
#include "app/profiler/profile_recorder.h"
#include "app/project_watcher.h"
#include "app/run_verdict.h"
#include "app/window_front_end.h"
#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "binding/native_module_files.h"
#include "binding/script_error.h"
#include "binding/script_pump_component.h"
#include "core/app_facade.h"
#include "core/boot_services.h"
#include "core/main.h"
#include "core/manager_catalog.h"
#include "core/manager_name.h"
#include "core/noti_const.h"
#include "engine/app/screen.h"
#include "engine/app/watchdog.h"
#include "engine/audio/audio_mix.h"
#include "engine/audio/audio_output.h"
#include "engine/base/json_limits.h"
#include "engine/base/log.h"
#include "engine/base/pending_io.h"
#include "engine/base/run_failures.h"
#include "engine/base/time.h"
#include "engine/frame_loop.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/scene/frame_hooks.h"
#include "engine/scene/scene_document.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/ui/font.h"
#include "engine/ui/png_codec.h"
#include "engine/ui/screen_capture.h"
#include "engine/ui/snapshot.h"
#include "engine/ui/ui_system.h"
#include "engine/web/web_client.h"
#include "net/network_manager.h"
#include "net/socket_command.h"
#include "platform/analytics.h"
#include "platform/boot_hooks.h"
#include "platform/crash_reporter.h"
#include "platform/host_errors.h"
#include "platform/push_manager.h"
#include "platform/request_log.h"
#include "platform/services.h"
#include "platform/store_results.h"
#include "script/runtime/lua_manager.h"
#include "script/util/script_errors.h"
#include "script/util/shared_random.h"
#include "update/app_view.h"
#include "update/game_manager.h"
#include "update/update_settings.h"
#include "views/panel_manager.h"

namespace hollin::app {

namespace {
namespace fs = std::filesystem;

void RegisterManagers() {
    using core::ManagerCatalog;
    using core::ManagerName;
    ManagerCatalog::RegisterManager<script::LuaManager>(ManagerName::Lua);
    ManagerCatalog::RegisterManager<views::PanelManager>(ManagerName::Panel);
    ManagerCatalog::RegisterManager<assets::SoundManager>(ManagerName::Sound);
    ManagerCatalog::RegisterManager<net::NetworkManager>(ManagerName::Network);
    ManagerCatalog::RegisterManager<assets::ResourceManager>(ManagerName::Resource);
    ManagerCatalog::RegisterManager<update::GameManager>(ManagerName::Game);
    ManagerCatalog::RegisterManager<platform::PushManager>(ManagerName::Push);
    ManagerCatalog::RegisterCommand(core::NotiConst::DISPATCH_MESSAGE, core::CommandOf<net::SocketCommand>());
}

/// The folder the player's executable is in; empty when the system does not say.
fs::path PlayerFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

/// Where the native modules a studio supplies are looked for: the project's plugins folder (editor),
/// then the plugins folder beside the player (in `bin`) and the one of an installed player.
std::vector<std::string> PluginFolders(const PlayerOptions& o, const fs::path& bin) {
    std::vector<std::string> folders;
    if (!o.project.empty())
        folders.push_back((fs::absolute(o.project) / "plugins").lexically_normal().string());
    if (!bin.empty()) {
        folders.push_back((bin / "plugins").string());
        folders.push_back((bin.parent_path() / "lib/hollin/plugins").lexically_normal().string());
    }
    return folders;
}

/// A run that ended before the game's Main() ran (the first scene's logo time outlasted it) did
/// nothing a user asked for, and a snapshot of it is black: said on standard error.
/// (A first scene without the boot component starts no game to wait for.)
void WarnIfTheScriptsNeverRan() {
    const engine::Ref<core::Main> boot = core::Main::instace;
    if (!boot) return;
    const auto lua = core::AppFacade::Instance().GetManager<script::LuaManager>(core::ManagerName::Lua);
    if (lua && lua->loop()) return;
    const double logo = boot->m_LogoShowTime;
    LogOutput::Message(fmt::format(
        "warning: the run ended at frame {} before the game's Main() ran: the first scene shows for {:g} s "
        "of game time before it (frame {} at --fps 0); give the run more --frames",
        engine::Time::frameCount(), logo, static_cast<long long>(std::ceil(logo * 60))));
}

/// A streaming-assets folder may bring its own first scene.
void RegisterFirstSceneFrom(const std::string& streaming_assets) {
    if (!streaming_assets.empty()) {
        const fs::path scene = fs::path(streaming_assets) / "AppEnter.scene";
        if (fs::exists(scene)) {
            std::string text;
            try {
                text = engine::ReadBoundedJsonFile(scene);
            } catch (const engine::JsonDocumentError& e) {
                throw std::runtime_error(scene.string() + ": " + e.what());
            }
            engine::SceneManager::RegisterScene("AppEnter", engine::ParseDocument(text, scene.string()));
        }
    }
    update::RegisterFirstSceneWithAppView();
}

/// The --audio-out file, mixed and written a frame at a time so that finished sounds can be let go.
/// Failures are said on standard error once, and fail the run.
class AudioOutFile {
  public:
    explicit AudioOutFile(const PlayerOptions& o) : path_(o.audio_out) {
        if (o.audio_out.empty()) return;
        engine::AudioMix::StartRecording();
        try {
            file_ = std::make_unique<engine::MixFile>(o.audio_out, o.audio_rate);
        } catch (const std::exception& e) {
            Fail(e);
        }
    }
    void Advance() {
        if (!file_) return;
        try {
            file_->Advance(engine::Time::time());
        } catch (const std::exception& e) {
            Fail(e);
        }
    }
    /// Writes the rest and closes the file. Returns false when it could not be written.
    bool Finish() {
        if (path_.empty()) return true;
        if (!file_) return false;
        try {
            const auto result = file_->Finish(engine::Time::time());
            for (const std::string& w : result.warnings)
                LogOutput::Message(fmt::format("--audio-out: {}", w));
        } catch (const std::exception& e) {
            Fail(e);
            return false;
        }
        return true;
    }

  private:
    void Fail(const std::exception& e) {
        LogOutput::Message(fmt::format("--audio-out {}: {}", path_, e.what()));
        file_.reset();
    }
    std::string path_;
    std::unique_ptr<engine::MixFile> file_;
};

/// Draws the UI into the --snapshot file, at the end of the chosen frame or of the run, as `picture`
/// gives it (in a window, the picture the window showed).
class SnapshotTaker {
  public:
    SnapshotTaker(const PlayerOptions& o, engine::ui::ScreenCapture::PictureSource picture)
        : options_(o), picture_(std::move(picture)) {
        if (o.snapshot.empty() || !o.snapshot_frame) return;
        // Runs at the start of the next frame, before its input: what frame N left on the screen.
        hook_ = engine::FrameHooks::Add([this] {
            if (!taken_ && engine::Time::frameCount() == *options_.snapshot_frame + 1) Take();
        });
    }
    ~SnapshotTaker() {
        if (hook_) engine::FrameHooks::Remove(hook_);
    }
    SnapshotTaker(const SnapshotTaker&) = delete;
    SnapshotTaker& operator=(const SnapshotTaker&) = delete;

    /// After the loop: takes a snapshot still due. Returns false (with the reason on standard error) when
    /// the run ended before the snapshot frame or a snapshot could not be written.
    bool Finish() {
        if (options_.snapshot.empty()) return true;
        if (!taken_ && options_.snapshot_frame && engine::Time::frameCount() < *options_.snapshot_frame) {
            LogOutput::Message(fmt::format("--snapshot-frame {}: the run ended at frame {}",
                                           *options_.snapshot_frame, engine::Time::frameCount()));
            return false;
        }
        if (!taken_) Take();
        return ok_;
    }

  private:
    void Take() {
        taken_ = true;
        try {
            engine::ui::WritePngFile(options_.snapshot, picture_());
        } catch (const std::exception& e) {
            LogOutput::Message(fmt::format("--snapshot {}: {}", options_.snapshot, e.what()));
            ok_ = false;
        }
    }

    const PlayerOptions& options_;
    engine::ui::ScreenCapture::PictureSource picture_;
    int hook_ = 0;
    bool taken_ = false;
    bool ok_ = true;
};
/// The window's frame hooks: its events fed in at the start of each frame, and with a project folder
/// (hot reload in the editor), a reboot when a script or template there is saved.
class WindowHooks {
  public:
    WindowHooks(WindowFrontEnd* window, const std::string& project) {
        if (!window) return;
        hooks_.push_back(engine::FrameHooks::Add([window] { window->PumpEvents(); }, "window"));
        if (project.empty()) return;
        LogOutput::Message(
            fmt::format("hot reload: saving a script or template under {} reboots the game", project));
        watcher_ = std::make_unique<ProjectWatcher>(project);
        hooks_.push_back(engine::FrameHooks::Add(
            [this, window] {
                if (!watcher_->Changed()) return;
                LogOutput::Message(fmt::format("hot reload: {} changed, rebooting", watcher_->changedFile()));
                window->ShowMessage({});
                core::Main::RebootFromLua();
            },
            "hot reload"));
    }
    ~WindowHooks() {
        for (int id : hooks_) engine::FrameHooks::Remove(id);
    }
    WindowHooks(const WindowHooks&) = delete;
    WindowHooks& operator=(const WindowHooks&) = delete;

  private:
    std::unique_ptr<ProjectWatcher> watcher_;
    std::vector<int> hooks_;
};
}  // namespace

int RunPlayer(const PlayerOptions& options) {
    using engine::Application;
    std::optional<LogOutput> output;
    try {
        output.emplace(options.log, options.log_file);
    } catch (const std::exception& e) {
        LogOutput::Message(e.what());
        return 2;
    }
    // A bad replay file is refused before anything runs.
    if (!options.input.empty()) {
        try {
            engine::Input::SetReplay(engine::LoadInputScript(options.input));
        } catch (const engine::InputScriptError& e) {
            LogOutput::Message(fmt::format("--input: {}", e.what()));
            return 2;
        }
    }
    Application::SetPlatform(options.platform);
    Application::SetPersistentDataPath(options.data_dir);
    if (!options.streaming_assets.empty()) Application::SetStreamingAssetsPath(options.streaming_assets);
    if (!options.project.empty()) Application::SetDataPath(options.project);
    std::error_code ec;
    fs::create_directories(options.data_dir, ec);
    if (ec) {
        LogOutput::Message(
            fmt::format("cannot create the data folder {}: {}", options.data_dir, ec.message()));
        return 1;
    }

    // The outside services record into the data folder; the boot component starts them.
    platform::Analytics analytics(options.data_dir);
    platform::CrashReporter crash_reporter(options.data_dir);
    const platform::BootHooks boot_hooks(analytics, crash_reporter);
    const platform::RequestLog store(options.data_dir, platform::Services::kStoreFileName);
    const platform::RequestLog notifications(options.data_dir, platform::Services::kNotificationsFileName);
    const platform::ServiceScope services(analytics, store, notifications);

    // A script error that no caller receives has been printed once with its traceback, as the error
    // line of the engine log, and counted (script_errors.h); it goes to the crash reporter and the
    // game goes on, unless --strict makes the first one end the run. Either way the run cannot end
    // with 0 (the verdict below). With hot reload the error shows in the window until the next save
    // reboots the game.
    std::unique_ptr<WindowFrontEnd> window;
    const bool hot_reload = options.window && !options.project.empty();
    const bool strict = options.strict;
    script::ScriptErrors::SetHandler(
        [strict, &crash_reporter, &window, hot_reload](const binding::ScriptError& error) {
            crash_reporter.Report(platform::CrashKind::Script, error.message(), error.traceback());
            if (hot_reload && window)
                window->ShowMessage(std::string("script error (save a file to try again):\n") + error.what());
            if (strict) engine::Application::Quit(1);
        });

    bool boot_failed = false;
    // A boot that cannot go on ends the run; its reason reaches standard error once, as the error line
    // the boot logs.
    core::BootServices::Get().boot_failed = [&boot_failed](const std::string&) {
        boot_failed = true;
        engine::Application::Quit(1);
    };

    const fs::path bin = PlayerFolder();
    binding::NativeModuleFiles::SetFolders(PluginFolders(options, bin));
    // An installed player carries its fonts (bin/../share/hollin/fonts).
    if (!bin.empty())
        engine::ui::Fonts::SetBundledFolder((bin.parent_path() / "share/hollin/fonts").lexically_normal());
    // Before boot: the script states made at boot are watched from their creation.
    engine::Watchdog::SetLimit(options.watchdog);
    // Every random number scripts draw comes from the shared generator, so a seed repeats the run.
    if (options.seed) script::SharedRandom::Seed(*options.seed);

    core::BootServices::Get().keep_log_on = output->WantsInfo();
    engine::Log::SetEnabled(output->WantsInfo());
    RegisterHostComponentTypes();
    AudioOutFile audio_out(options);
    engine::Screen::SetResolution(options.screen_width, options.screen_height);
    if (!options.fonts.empty()) {
        // Read at once, so that a file that is not a font is named before the game starts.
        engine::ui::Fonts::SetDefaultFiles({options.fonts.begin(), options.fonts.end()});
        try {
            engine::ui::Fonts::Default();
        } catch (const std::exception& e) {
            LogOutput::Message(fmt::format("--font: {}", e.what()));
            return 2;
        }
    }
    // The snapshot hook comes first so that it sees a frame before the next frame's input; the
    // window's comes before the UI's, so that what it received is applied in the same frame.
    // What the screen shows: the window's last picture, or headless the software painter's.
    const engine::ui::ScreenCapture::PictureSource screen_picture = [&window, &options] {
        return window ? window->LastPicture()
                      : engine::ui::Snapshot::Render(options.screen_width, options.screen_height);
    };
    SnapshotTaker snapshot(options, screen_picture);
    if (options.window) {
        try {
            window = std::make_unique<WindowFrontEnd>(WindowSettings{
                options.screen_width, options.screen_height, options.vsync, options.record, "Hollin"});
        } catch (const WindowError& e) {
            LogOutput::Message(fmt::format("--window: {}", e.what()));
            return 1;
        }
        if (!window->accelerated())
            LogOutput::Message(
                fmt::format("--window: drawing with SDL's {} renderer", window->rendererName()));
    }
    const WindowHooks window_hooks(window.get(), hot_reload ? options.project : std::string());
    try {
        engine::ui::ScreenCapture::Configure(options.snapshot_dir, options.screen_width,
                                             options.screen_height, screen_picture);
    } catch (const std::exception& e) {
        LogOutput::Message(fmt::format("--snapshot-dir {}: {}", options.snapshot_dir, e.what()));
        return 1;
    }
    engine::ui::UiSystem::Install();
    RegisterManagers();
    RegisterScriptFaces();
    // The profile and the debugger follow the script states from the first one, made at boot.
    std::optional<ProfileRecorder> profile;
    if (!options.profile.empty()) {
        try {
            profile.emplace(options.profile);
        } catch (const std::exception& e) {
            LogOutput::Message(fmt::format("--profile {}: {}", options.profile, e.what()));
            return 1;
        }
    }
    std::unique_ptr<DebugSession> debug;
    if (options.debug_port) {
        std::vector<std::string> loose;
        if (!options.project.empty()) loose = script::LuaManager::LooseScriptFolders();
        try {
            debug = std::make_unique<DebugSession>(static_cast<std::uint16_t>(*options.debug_port), loose);
        } catch (const std::exception& e) {
            LogOutput::Message(fmt::format("--debug-port: {}", e.what()));
            return 1;
        }
        LogOutput::Message(fmt::format("the debugger listens on 127.0.0.1:{}", debug->Port()));
        if (options.debug_wait) {
            LogOutput::Message("waiting for a debugger to attach");
            debug->WaitForClient();
        }
    }

    try {
        RegisterFirstSceneFrom(options.streaming_assets);
        engine::SceneManager::LoadSceneNow("AppEnter");
    } catch (const std::exception& e) {
        LogOutput::Message(fmt::format("cannot boot: {}", e.what()));
        return 1;
    }

    if (options.update_stall_seconds)
        update::HotUpdateSettings::stall_seconds.Set(*options.update_stall_seconds);
    engine::PendingIo::SetHoldLimit(
        std::chrono::milliseconds(static_cast<long long>(std::llround(options.io_wait_seconds * 1000))));
    // Purchase results from the store side; a script error in their callback is one that no caller receives.
    const platform::StoreResultFeed store_results(options.store_results, &script::ScriptErrors::Report);
    const LowMemoryFeed low_memory(options.low_memory_frames);
    const OfflineFeed offline(options.offline);
    const CrashTest crash_test(options.crash_kind, options.crash_frame);

    engine::LoopOptions loop;
    loop.fps = options.fps;
    loop.paced_externally = options.window && options.vsync;
    // The sound plays live beside the window; without a device the game goes on silent.
    std::unique_ptr<engine::AudioOutput> speakers;
    if (window) {
        try {
            speakers = std::make_unique<engine::AudioOutput>(engine::Time::time());
        } catch (const engine::AudioOutputError& e) {
            LogOutput::Message(fmt::format("--window: {}; the game is silent", e.what()));
        }
    }
    loop.after_frame = [&window, &speakers, &audio_out] {
        if (window) window->Present();
        if (speakers) speakers->Pump(engine::Time::time());
        audio_out.Advance();
    };
    if (options.frames) loop.max_frames = *options.frames;
    loop.max_seconds = options.seconds;
    crash_test.Limit(loop);
    int status = platform::RunReportingHostErrors(crash_reporter, [&loop, &crash_test] {
        const int code = engine::FrameLoop::Run(loop);
        crash_test.AfterLoop();
        return code;
    });
    // A frame the watchdog stopped fails the run even if the script swallowed the stop; its
    // traceback is reported here unless a script error was reported already.
    if (const auto& trip = engine::Watchdog::TripReport()) {
        if (engine::RunFailures::Count(engine::RunFailures::Kind::Script) == 0)
            script::ScriptErrors::Report(binding::ScriptError::FromHandlerText(*trip));
        if (status == 0) status = engine::Watchdog::kExitCode;
    }
    if (!snapshot.Finish() && status == 0) status = 1;
    for (const std::string& failure : engine::ui::ScreenCapture::Finish()) {
        LogOutput::Message(fmt::format("screenshot {}", failure));
        if (status == 0) status = 1;
    }
    // A result that never reached the game is a failed run, not a quiet one.
    for (const std::string& problem : store_results.Problems()) {
        LogOutput::Message(fmt::format("--store-result: {}", problem));
        if (status == 0) status = 1;
    }
    if (!audio_out.Finish() && status == 0) status = 1;
    if (profile && !profile->Finish() && status == 0) status = 1;
    if (speakers) {
        for (const std::string& w : speakers->warnings()) LogOutput::Message(fmt::format("sound: {}", w));
        speakers.reset();
    }
    if (window)
        for (const std::string& problem : window->recordProblems()) {
            LogOutput::Message(fmt::format("--record: {}", problem));
            if (status == 0) status = 1;
        }
    if (status == 0 && engine::RunFailures::Count(engine::RunFailures::Kind::Script) == 0 && !boot_failed)
        WarnIfTheScriptsNeverRan();

    engine::WebClient::Shutdown();
    window.reset();
    // Destroys every object while the process is whole: the managers close their script states here
    // rather than never.
    engine::World::Reset();
    engine::ui::UiSystem::Uninstall();
    engine::ui::UiSystem::Reset();
    script::ScriptErrors::SetHandler({});
    core::BootServices::Get().boot_failed = {};
    if (boot_failed && status == 0) status = 1;
    // Errors the game went on after: a run that had them never passes for a success.
    status = ApplyRunVerdict(status);
    if (debug) debug->RunEnded(status);
    return status;
}

}  // namespace hollin::app
