#pragma once
// The outside services the boot component starts, supplied by the player.
//
// Core does not know the analytics and crash-reporter stand-ins (they live above it); the player
// sets these hooks before the first scene loads. A hook that is not set does nothing. Main thread
// only.

#include <functional>
#include <string>

namespace hollin::core {

struct BootServices {
    /// Opens the analytics session with (application id, channel).
    std::function<void(const std::string& app_id, const std::string& channel)> start_analytics_session;
    /// Initialises the crash reporter with its application id.
    std::function<void(const std::string& app_id)> init_crash_reporter;
    /// Enables the crash reporter's handler for unhandled errors.
    std::function<void()> enable_crash_handler;

    /// Deployment settings: the analytics application id (32 upper-case hexadecimal characters)
    /// and the crash reporter's (10 lower-case hexadecimal characters).
    std::string analytics_app_id;
    std::string crash_reporter_app_id;

    /// Boot switches the engine log off; with this set (the player's --log) it stays on, at every boot.
    bool keep_log_on = false;

    /// Told when the boot cannot go on (no bundle manifest, a failed extraction, no script runtime),
    /// with the reason; the player ends the run with it. Unset, the reason is only logged.
    std::function<void(const std::string& reason)> boot_failed;
    /// Logs the reason as an error and tells `boot_failed`.
    static void ReportBootFailure(const std::string& reason);

    /// The process-wide set.
    static BootServices& Get();
};

}  // namespace hollin::core
