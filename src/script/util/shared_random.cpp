#include "script/util/shared_random.h"

#include <random>

#include "engine/base/process_local.h"

namespace hollin::script {

namespace {
std::mt19937& Generator() {
    static engine::ProcessLocal<std::mt19937> generator{engine::ProcessState::Stage::Host,
                                                        [] { return std::mt19937{std::random_device{}()}; }};
    return *generator;
}
}  // namespace

std::int32_t SharedRandom::Range(std::int32_t min, std::int32_t max) {
    if (max <= min) return min;
    std::uniform_int_distribution<std::int64_t> pick(min, static_cast<std::int64_t>(max) - 1);
    return static_cast<std::int32_t>(pick(Generator()));
}

float SharedRandom::Range(float min, float max) {
    // A draw over the closed interval [0, 1]: both bounds can come out.
    constexpr double kTop = static_cast<double>(std::mt19937::max());
    const double t = static_cast<double>(Generator()()) / kTop;
    return static_cast<float>(static_cast<double>(min) + (static_cast<double>(max) - min) * t);
}

void SharedRandom::Seed(std::uint32_t seed) {
    Generator().seed(seed);
}

}  // namespace hollin::script
