/*
 * Constructing BootHooks fills the process-wide core::BootServices with two application ids and
 * with callables that reach the given Analytics and CrashReporter; destroying it empties those
 * entries again. The tests start the services through these entries alone, then look at the two
 * objects and the files they write.
 */
#include "platform/boot_hooks.h"

#include "core/boot_services.h"
#include "platform/analytics.h"
#include "platform/crash_reporter.h"
#include "platform/platform_settings.h"
#include "platform_fixture.h"

namespace hollin::platform {
namespace {

class BootHooksTest : public testing::PlatformTest {
  protected:
    /// What the boot component does when it is first enabled.
    static void RunBootSteps(const std::string& channel) {
        auto& services = core::BootServices::Get();
        // A failed assertion returns from this helper only, not from the test that called it, so
        // the callables below are not invoked when one is unset.
        ASSERT_TRUE(services.start_analytics_session && services.init_crash_reporter &&
                    services.enable_crash_handler);
        services.start_analytics_session(services.analytics_app_id, channel);
        services.init_crash_reporter(services.crash_reporter_app_id);
        services.enable_crash_handler();
    }
};

TEST_F(BootHooksTest, TheBuildSettingsStartBothServices) {
    Analytics analytics(dir_);
    CrashReporter reporter(dir_);
    const BootHooks hooks(analytics, reporter);
    EXPECT_EQ(core::BootServices::Get().analytics_app_id, AnalyticsAppId());
    EXPECT_EQ(core::BootServices::Get().crash_reporter_app_id, CrashReporterAppId());

    RunBootSteps("google");
    EXPECT_TRUE(analytics.Started());
    EXPECT_TRUE(reporter.Active());
    // A refused id logs a warning, so an empty log shows that both ids from the build settings
    // have the accepted form.
    EXPECT_TRUE(log_.Lines().empty());
    const auto sessions = ReadLines(analytics.File());
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0]["app_id"], std::string(AnalyticsAppId()));
    EXPECT_EQ(sessions[0]["channel"], "google");
}

TEST_F(BootHooksTest, GivenIdsAreUsedAndEverythingIsClearedAfterwards) {
    Analytics analytics(dir_);
    CrashReporter reporter(dir_);
    // Set outside BootHooks, and checked at the end to show that its destructor clears its own
    // entries, not the whole of BootServices.
    core::BootServices::Get().keep_log_on = true;
    {
        // The first id is too short for analytics while the second suits the crash reporter: one
        // service being refused must not stop the other. The inner scope ends the hooks before the
        // services are checked.
        const BootHooks hooks(analytics, reporter, "bad", "0a1b2c3d4e");
        RunBootSteps("");
        EXPECT_FALSE(analytics.Started());
        EXPECT_TRUE(reporter.Active());
    }
    const auto& services = core::BootServices::Get();
    EXPECT_FALSE(services.start_analytics_session);
    EXPECT_FALSE(services.init_crash_reporter);
    EXPECT_FALSE(services.enable_crash_handler);
    EXPECT_TRUE(services.analytics_app_id.empty());
    EXPECT_TRUE(services.crash_reporter_app_id.empty());
    EXPECT_TRUE(services.keep_log_on);
}

}  // namespace
}  // namespace hollin::platform
