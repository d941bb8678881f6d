#pragma once
// The one random generator that the script services draw from (Util.Random, VectorFunction's random
// direction). Seeded from the system's entropy at first use; tests seed it for repeatable draws.
// Main thread only.

#include <cstdint>

namespace hollin::script {

class SharedRandom {
  public:
    /// An integer in [min, max); min when max <= min.
    static std::int32_t Range(std::int32_t min, std::int32_t max);
    /// A float between min and max, both included (either order).
    static float Range(float min, float max);
    static void Seed(std::uint32_t seed);
};

}  // namespace hollin::script
