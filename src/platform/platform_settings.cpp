/*
 * Hands out the two service ids fixed at compile time; a build that lacks either macro stops at
 * its #error.
 */
#include "platform/platform_settings.h"

#ifndef HOLLIN_ANALYTICS_APP_ID
#error "HOLLIN_ANALYTICS_APP_ID must come from the build settings"
#endif
#ifndef HOLLIN_CRASH_REPORTER_APP_ID
#error "HOLLIN_CRASH_REPORTER_APP_ID must come from the build settings"
#endif

namespace hollin::platform {

std::string_view AnalyticsAppId() {
    return HOLLIN_ANALYTICS_APP_ID;
}
std::string_view CrashReporterAppId() {
    return HOLLIN_CRASH_REPORTER_APP_ID;
}

}  // namespace hollin::platform
