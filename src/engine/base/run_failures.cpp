#include "engine/base/run_failures.h"

#include <array>

#include "engine/base/process_state.h"

namespace hollin::engine {

namespace {
struct Tally {
    int count = 0;
    std::string first;
};
std::array<Tally, 2>& Tallies() {
    static std::array<Tally, 2> tallies;
    return tallies;
}
Tally& Of(RunFailures::Kind kind) {
    return Tallies()[static_cast<size_t>(kind)];
}
const ProcessState::Registration kReset{ProcessState::Stage::Engine, [] { RunFailures::Reset(); }};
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

void RunFailures::Reset() {
    Tallies() = {};
}

}  // namespace hollin::engine
