/*
 * Keeps a count and the first text for each failure kind in a two-slot array that ResetAll clears.
 * The enum value is the slot index, so Record, Count and First all go through Of.
 */
#include "engine/base/run_failures.h"

#include <array>

#include "engine/base/process_local.h"

namespace hollin::engine {

namespace {
struct Tally {
    int count = 0;
    std::string first;
};
// One slot per Kind; another Kind needs a larger array, since operator[] checks no bounds.
std::array<Tally, 2>& Tallies() {
    static ProcessLocal<std::array<Tally, 2>> tallies{ProcessState::Stage::Engine};
    return *tallies;
}
Tally& Of(RunFailures::Kind kind) {
    return Tallies()[static_cast<size_t>(kind)];
}
}  // namespace

void RunFailures::Record(Kind kind, std::string text) {
    Tally& t = Of(kind);
    if (t.count++ == 0) t.first = std::move(text);
}

int RunFailures::Count(Kind kind) {
    return Of(kind).count;
}

const std::string& RunFailures::First(Kind kind) {
    return Of(kind).first;
}

bool RunFailures::Any() {
    for (const Tally& t : Tallies())
        if (t.count > 0) return true;
    return false;
}

}  // namespace hollin::engine
