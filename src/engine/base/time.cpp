#include "engine/base/time.h"
#include "engine/base/process_state.h"

#include <chrono>

namespace hollin::engine {

namespace {
const auto g_process_start = std::chrono::steady_clock::now();
}

Time::State Time::s_{};

namespace {
const ProcessState::Registration kReset{ProcessState::Stage::Engine, [] { Time::Reset(); }};
}  // namespace

double Time::realtimeSinceStartup() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_process_start).count();
}

}  // namespace hollin::engine
