/*
 * Measures seconds since this file's static initialisation on a steady clock, which wall-clock
 * changes don't affect.
 */
#include "engine/time.h"

#include <chrono>

namespace hollin::engine {

namespace {
const auto g_process_start = std::chrono::steady_clock::now();
}

double Time::realtimeSinceStartup() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_process_start).count();
}

}  // namespace hollin::engine
