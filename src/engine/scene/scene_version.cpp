/*
 * Holds the counter, starting at 1 so a cached 0 is stale.
 */
#include "engine/scene/scene_version.h"

namespace hollin::engine {

ProcessLocal<std::uint64_t> SceneVersion::version_{
    ProcessState::Stage::Engine, [] { return std::uint64_t{1}; }, [](std::uint64_t& v) { ++v; }};

}  // namespace hollin::engine
