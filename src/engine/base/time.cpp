#include "engine/base/time.h"

#include <chrono>

namespace hollin::engine {

namespace {
// A fact of the process, not of a run: wall-clock time since start goes on across resets.
const auto g_process_start = std::chrono::steady_clock::now();
}  // namespace

ProcessLocal<Time::State> Time::s_{ProcessState::Stage::Engine};

double Time::realtimeSinceStartup() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_process_start).count();
}

}  // namespace hollin::engine
