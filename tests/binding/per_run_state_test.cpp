// The binding layer's per-run state, the call depth limit, goes back to the build's when the process
// state is reset.

#include <gtest/gtest.h>
#include "support/process_reset.h"

#include "binding/call_depth.h"

namespace hollin::binding {
namespace {

TEST(PerRunStateTest, TheCallDepthLimitIsFreshAfterAReset) {
    hollin::testing::ExpectEachResets({
        {"the call depth limit", [] { SetCallDepthLimit(12); },
         [] { return CallDepthLimit() == kDefaultCallDepthLimit; }},
    });
}

}  // namespace
}  // namespace hollin::binding
