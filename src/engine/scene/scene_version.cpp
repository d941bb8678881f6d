#include "engine/scene/scene_version.h"

#include "engine/base/process_state.h"

namespace hollin::engine {

std::uint64_t SceneVersion::version_ = 1;

namespace {
const ProcessState::Registration kReset{ProcessState::Stage::Engine, [] { SceneVersion::Changed(); }};
}  // namespace

}  // namespace hollin::engine
