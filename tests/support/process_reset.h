#pragma once
// Back to a fresh process: every per-run state of the libraries linked into this test binary
// registers its own reset (engine/base/process_local.h); the disk is kept.

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/process_state.h"

namespace hollin::testing {

inline void ResetProcessState() {
    engine::ProcessState::ResetAll();
}

/// One per-run state, changed through its public face and checked for its start value.
struct PerRunState {
    const char* name;
    std::function<void()> change;
    std::function<bool()> fresh;
};

/// Changes each state, checks that the change took, resets the process state and checks that the
/// state is back at its start.
inline void ExpectEachResets(const std::vector<PerRunState>& states) {
    for (const PerRunState& s : states) {
        s.change();
        EXPECT_FALSE(s.fresh()) << s.name << ": the change did not take";
        ResetProcessState();
        EXPECT_TRUE(s.fresh()) << s.name << ": not reset";
    }
}

}  // namespace hollin::testing
