#pragma once
// Connects the analytics service and the crash reporter to the boot component's hooks
// (core::BootServices) for as long as this object lives.

#include <string>

namespace hollin::platform {

class Analytics;
class CrashReporter;

class BootHooks {
  public:
    /// Sets the three hooks to `analytics` and `crash_reporter`, which must outlive this object, and the
    /// two application ids to the given values (by default the build's settings).
    BootHooks(Analytics& analytics, CrashReporter& crash_reporter);
    BootHooks(Analytics& analytics, CrashReporter& crash_reporter, std::string analytics_app_id,
              std::string crash_reporter_app_id);
    /// Clears the hooks and the ids again; the other boot settings are left alone.
    ~BootHooks();

    BootHooks(const BootHooks&) = delete;
    BootHooks& operator=(const BootHooks&) = delete;
};

}  // namespace hollin::platform
