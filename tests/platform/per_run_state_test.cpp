// Every per-run state of the platform bridges and stand-ins goes back to its start when the process
// state is reset.

#include "engine/scene/scene_object.h"
#include "platform/analytics_sdk.h"
#include "platform/fatal_signals.h"
#include "platform/platform_manager.h"
#include "platform/request_log.h"
#include "platform/services.h"
#include "platform_fixture.h"

namespace hollin::platform {
namespace {

using hollin::testing::ExpectEachResets;

// The store and the crash report path both lie under dir_, so the fixture's TearDown removes
// whatever is written there.
class PerRunStateTest : public hollin::testing::PlatformTest {};

TEST_F(PerRunStateTest, PlatformStateIsFreshAfterAReset) {
    // The first row below puts this object's address into Services, so it has to outlive the whole
    // ExpectEachResets call.
    const RequestLog store(dir_, Services::kStoreFileName);
    // Each row is a label, a step that moves one state away from its start, and a check that holds
    // only once that state is back there. A new per-run state needs its own row to be covered.
    ExpectEachResets({
        {"the services the stand-ins record to", [&] { Services::Get().store = &store; },
         [] { return Services::Get().store == nullptr; }},
        {"the purchase results kept for the scripts",
         [] {
             engine::SceneObject::Create("Bridge")->AddComponent<PlatformManager>()->appstore_message("paid");
         },
         [] { return PlatformManager::m_payment_list().empty(); }},
        {"the analytics account", [] { AnalyticsAccount::SetAccount("player-1"); },
         [] { return !AnalyticsAccount::Current(); }},
        {"the fatal-signal handlers",
         [&] { FatalSignals::Install(dir_ / "crash_reports.jsonl", "app", this); },
         [] { return !FatalSignals::Installed(); }},
    });
}

}  // namespace
}  // namespace hollin::platform
