/*
 * Puts lambdas that forward to the analytics service and the crash reporter into the shared
 * core::BootServices, together with their application ids, and empties these entries on
 * destruction. The lambdas hold references, so clearing them keeps later boot code from calling
 * into objects that may be gone.
 */
#include "platform/boot_hooks.h"

#include <utility>

#include "core/boot_services.h"
#include "platform/analytics.h"
#include "platform/crash_reporter.h"
#include "platform/platform_settings.h"

namespace hollin::platform {

BootHooks::BootHooks(Analytics& analytics, CrashReporter& crash_reporter)
    : BootHooks(analytics, crash_reporter, std::string(AnalyticsAppId()), std::string(CrashReporterAppId())) {
}

BootHooks::BootHooks(Analytics& analytics, CrashReporter& crash_reporter, std::string analytics_app_id,
                     std::string crash_reporter_app_id) {
    auto& services = core::BootServices::Get();
    // The result of Start is dropped, as is that of Init below, so a refused id shows only as a
    // warning in the log.
    services.start_analytics_session = [&analytics](const std::string& app_id, const std::string& channel) {
        analytics.Start(app_id, channel);
    };
    services.init_crash_reporter = [&crash_reporter](const std::string& app_id) {
        crash_reporter.Init(app_id);
    };
    services.enable_crash_handler = [&crash_reporter] { crash_reporter.EnableHandler(); };
    services.analytics_app_id = std::move(analytics_app_id);
    services.crash_reporter_app_id = std::move(crash_reporter_app_id);
}

BootHooks::~BootHooks() {
    auto& services = core::BootServices::Get();
    services.start_analytics_session = nullptr;
    services.init_crash_reporter = nullptr;
    services.enable_crash_handler = nullptr;
    services.analytics_app_id.clear();
    services.crash_reporter_app_id.clear();
}

}  // namespace hollin::platform
