#include "engine/base/object.h"

namespace hollin::engine {

namespace {
std::atomic<int> g_next_instance_id{1};
}

Object::Object() : instance_id_(g_next_instance_id.fetch_add(1, std::memory_order_relaxed)) {}

void Object::MarkDestroyed() {
    if (destroyed_) return;
    destroyed_ = true;
    OnDestroyed();
}

}  // namespace hollin::engine
