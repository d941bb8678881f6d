#pragma once
// Deployment settings of the outside services, supplied with the build (the CMake cache entries
// HOLLIN_ANALYTICS_APP_ID and HOLLIN_CRASH_REPORTER_APP_ID). Their forms are checked when the build
// is configured.

#include <string_view>

namespace hollin::platform {

/// The analytics application id: 32 upper-case hexadecimal characters.
std::string_view AnalyticsAppId();
/// The crash reporter's application id: 10 lower-case hexadecimal characters.
std::string_view CrashReporterAppId();

}  // namespace hollin::platform
