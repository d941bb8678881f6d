// The update folder's per-run state, the transfer stall bound, goes back to its default when the
// process state is reset.

#include <gtest/gtest.h>
#include "support/process_reset.h"

#include "update/update_settings.h"

namespace hollin::update {
namespace {

TEST(PerRunStateTest, TheStallBoundIsFreshAfterAReset) {
    hollin::testing::ExpectEachResets({
        {"the hot update's stall bound", [] { HotUpdateSettings::stall_seconds.Set(2); },
         [] { return HotUpdateSettings::stall_seconds.Get() == HotUpdateSettings::stall_seconds.Default(); }},
    });
}

}  // namespace
}  // namespace hollin::update
