/*
 * Keeps a component's enabled flag and its running tasks, and tells World when the flag changes or
 * a default per-frame hook runs. Finished tasks stay in tasks_ until the next StartTask prunes
 * them, so RunningTaskCount has to skip them.
 */
#include "engine/scene/component.h"

#include <algorithm>

#include "engine/scene/component_types.h"
#include "engine/scene/isolated_call.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace hollin::engine {

std::string Component::TypeName() const {
    return ComponentTypes::NameOf(*this);
}

Transform* Component::transform() const {
    return owner_ ? owner_->transform() : nullptr;
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    SceneVersion::Changed();
    World::RefreshComponent(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !IsDestroyed() && owner_ && owner_->IsLive() && owner_->activeInHierarchy();
}

void Component::StartTask(Task task) {
    std::erase_if(tasks_, [](const Task& t) { return t.Done(); });
    // A task that finished without suspending needs no owner and is not stored.
    if (task.Done()) return;
    task.SetOwner(DescribeComponent(*this));
    tasks_.push_back(std::move(task));
}

void Component::StopAllTasks() {
    // Move out first: cancelling may destroy coroutine frames whose locals touch this component.
    std::vector<Task> tasks;
    tasks.swap(tasks_);
    tasks.clear();
}

size_t Component::RunningTaskCount() const {
    return static_cast<size_t>(
        std::count_if(tasks_.begin(), tasks_.end(), [](const Task& t) { return !t.Done(); }));
}

void Component::OnDestroyed() {
    StopAllTasks();
}

void Component::Update() {
    // The numbers 0, 1 and 2 in these three hooks follow the order of slots_: update, late, fixed.
    // An override that does not call the base stays listed.
    World::DropHook(*this, 0);
}
void Component::LateUpdate() {
    World::DropHook(*this, 1);
}
void Component::FixedUpdate() {
    World::DropHook(*this, 2);
}

}  // namespace hollin::engine
