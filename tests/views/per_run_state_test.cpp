// The views' per-run state goes back to its start when the process state is reset.

#include <gtest/gtest.h>
#include "support/process_reset.h"

#include "views/lua_behaviour.h"

namespace hollin::views {
namespace {

TEST(PerRunStateTest, TheInteractionSwitchIsFreshAfterAReset) {
    hollin::testing::ExpectEachResets({
        {"LuaBehaviour.interactable", [] { LuaBehaviour::interactable = false; },
         [] { return LuaBehaviour::interactable; }},
    });
}

}  // namespace
}  // namespace hollin::views
