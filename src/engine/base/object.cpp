#include "engine/base/object.h"

namespace hollin::engine {

namespace {
// Not reset with a run: an instance id names one object for the whole process, so caches keyed by
// id never mistake a new object for one of an earlier run.
std::atomic<int> g_next_instance_id{1};
}  // namespace

Object::Object() : instance_id_(g_next_instance_id.fetch_add(1, std::memory_order_relaxed)) {}

void Object::MarkDestroyed() {
    if (destroyed_) return;
    destroyed_ = true;
    OnDestroyed();
}

}  // namespace hollin::engine
