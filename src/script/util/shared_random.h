#pragma once
// The one random generator that the script services draw from (Util.Random, VectorFunction's random
// direction, the tip a ShowTips picks). Per run: seeded from the system's entropy at first use and
// again at every reset of the process state; `hollin run --seed N` and tests seed it, so a run's draws
// can be repeated. Main thread only.

#include <cstdint>

namespace hollin::script {

class SharedRandom {
  public:
    /// An integer in [min, max); min when max <= min.
    static std::int32_t Range(std::int32_t min, std::int32_t max);
    /// A float between min and max, both included (either order).
    static float Range(float min, float max);
    /// Starts the sequence that this seed gives, the same on every run of this build.
    static void Seed(std::uint32_t seed);
};

}  // namespace hollin::script
