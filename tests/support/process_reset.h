#pragma once
// Back to a fresh process: every process-wide state of the libraries linked into this test binary
// registers its own reset (engine/base/process_state.h); the disk is kept.

#include "engine/base/process_state.h"

namespace hollin::testing {

inline void ResetProcessState() {
    engine::ProcessState::ResetAll();
}

}  // namespace hollin::testing
