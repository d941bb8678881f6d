#include "engine/scene/world.h"

#include <algorithm>
#include <array>
#include <span>

#include "engine/base/log.h"
#include "engine/base/process_local.h"
#include "engine/scene/isolated_call.h"
#include "engine/scene/task.h"
#include "engine/scene/transform.h"

namespace hollin::engine {

namespace {
struct WorldState {
    std::vector<Ref<SceneObject>> scene_roots;
    std::vector<Ref<SceneObject>> persistent_roots;
    // Enabled components per hook (update, late update, fixed update). Non-owning: a component leaves
    // them before it is destroyed, and leaves a hook's list once it shows it does not use that hook.
    std::vector<Component*> lists[3];
    size_t holes[3] = {0, 0, 0};
    size_t enabled_count = 0;
    std::vector<Ref<Component>> awaiting_start;
    std::vector<Ref<Object>> pending_destroys;
    // Objects and components destroyed while a pass runs, kept alive until it ends: the pass holds
    // only raw pointers, and a hook may destroy its own object (and with it the last reference)
    // and then still touch its component before it returns.
    std::vector<Ref<Object>> graveyard;
    int passes = 0;  // PassScopes alive
    int iterating = 0;
    int building = 0;
};

WorldState& W() {
    static ProcessLocal<WorldState> state{ProcessState::Stage::Objects, [](WorldState&) { World::Reset(); }};
    return *state;
}

/// The subtree in depth-first order, this object first.
void CollectTree(SceneObject& root, std::vector<Ref<SceneObject>>& out) {
    out.emplace_back(&root);
    Transform* t = root.transform();
    for (int i = 0; i < t->childCount(); ++i) CollectTree(*t->GetChild(i)->gameObject(), out);
}
}  // namespace

const std::vector<Ref<SceneObject>>& World::SceneRoots() {
    return W().scene_roots;
}
const std::vector<Ref<SceneObject>>& World::PersistentRoots() {
    return W().persistent_roots;
}

World::PassScope::PassScope() {
    ++W().passes;
}
World::PassScope::~PassScope() {
    auto& w = W();
    if (--w.passes > 0) return;
    // Freed after the scope is closed: a destructor that destroys more buries nothing.
    std::vector<Ref<Object>> freed;
    freed.swap(w.graveyard);
}

World::BuildScope::BuildScope() {
    ++W().building;
}
World::BuildScope::~BuildScope() {
    --W().building;
}
bool World::Building() {
    return W().building > 0;
}

void World::RefreshComponent(Component& c) {
    if (Building() || c.IsDestroyed() || !c.owner_) return;
    Ref<Component> keep(&c);  // a hook may destroy the object that owns c
    SceneObject& o = *c.owner_;
    const bool live_active = o.IsLive() && o.activeInHierarchy();
    if (live_active && !c.awoken_) {
        c.awoken_ = true;
        RunComponentHook("Awake", c, [&] { c.Awake(); });
        if (c.IsDestroyed() || !c.owner_) return;
    }
    const bool want = c.isActiveAndEnabled();
    if (want && !c.on_enable_called_) {
        c.on_enable_called_ = true;
        Register(c);
        RunComponentHook("OnEnable", c, [&] { c.OnEnable(); });
    } else if (!want && c.on_enable_called_) {
        c.on_enable_called_ = false;
        Unregister(c);
        RunComponentHook("OnDisable", c, [&] { c.OnDisable(); });
    }
}

void World::RefreshLifecycle(SceneObject& root) {
    if (Building()) return;
    // Collect first: lifecycle hooks may add, move or destroy objects.
    std::vector<Ref<SceneObject>> objects;
    CollectTree(root, objects);
    RefreshObjects(objects);
}

void World::RefreshObjects(const std::vector<Ref<SceneObject>>& objects) {
    for (auto& o : objects) {
        if (!o) continue;
        // A copy, as hooks may add or remove components; an object's few are copied without allocating.
        constexpr size_t kFew = 8;
        std::array<Ref<Component>, kFew> few;
        std::vector<Ref<Component>> many;
        std::span<const Ref<Component>> components;
        if (o->components_.size() <= kFew) {
            std::copy(o->components_.begin(), o->components_.end(), few.begin());
            components = std::span<const Ref<Component>>(few.data(), o->components_.size());
        } else {
            many = o->components_;
            components = many;
        }
        for (const auto& c : components)
            if (c) RefreshComponent(*c);
    }
}

namespace {
constexpr unsigned kHookBit[3] = {1, 2, 4};  // Component::kUpdateHook, kLateUpdateHook, kFixedUpdateHook

void LeaveList(int list, int& slot) {
    auto& w = W();
    if (slot < 0) return;
    w.lists[list][static_cast<size_t>(slot)] = nullptr;
    slot = -1;
    ++w.holes[list];
}
}  // namespace

void World::Register(Component& c) {
    auto& w = W();
    ++w.enabled_count;
    // The hook lists hold started components only, so the passes need not test for it.
    if (c.started_)
        JoinHookLists(c);
    else
        w.awaiting_start.emplace_back(&c);
}

void World::JoinHookLists(Component& c) {
    auto& w = W();
    for (int i = 0; i < 3; ++i) {
        if (!(c.hooks_ & kHookBit[i]) || c.slots_[i] >= 0) continue;
        c.slots_[i] = static_cast<int>(w.lists[i].size());
        w.lists[i].push_back(&c);
    }
}

void World::DropHook(Component& c, int list) {
    c.hooks_ &= ~kHookBit[list];
    LeaveList(list, c.slots_[list]);
}

void World::Unregister(Component& c) {
    auto& w = W();
    for (int i = 0; i < 3; ++i) LeaveList(i, c.slots_[i]);
    --w.enabled_count;
    // The lists are compacted before the next pass, so a burst of destroys stays linear.
}

void World::Compact() {
    auto& w = W();
    for (int i = 0; i < 3; ++i) {
        if (w.holes[i] == 0) continue;
        size_t out = 0;
        for (Component* c : w.lists[i]) {
            if (!c) continue;
            c->slots_[i] = static_cast<int>(out);
            w.lists[i][out++] = c;
        }
        w.lists[i].resize(out);
        w.holes[i] = 0;
    }
}

void World::AddRoot(const Ref<SceneObject>& root) {
    SceneVersion::Changed();
    W().scene_roots.push_back(root);
    SetLive(*root, true);
}

void World::SetLive(SceneObject& root, bool live) {
    SceneVersion::Changed();
    std::vector<Ref<SceneObject>> objects;
    CollectTree(root, objects);
    for (auto& o : objects) o->live_ = live;
    // Setting the flags ran no hook, so the tree is still the one collected.
    if (!Building()) RefreshObjects(objects);
}

void World::RemoveFromRoots(SceneObject& object) {
    SceneVersion::Changed();
    auto drop = [&](std::vector<Ref<SceneObject>>& roots) {
        std::erase_if(roots, [&](const Ref<SceneObject>& r) { return r.raw() == &object; });
    };
    drop(W().scene_roots);
    drop(W().persistent_roots);
}

void World::AppendSceneRoot(const Ref<SceneObject>& root) {
    SceneVersion::Changed();
    W().scene_roots.push_back(root);
}

void World::MakePersistent(SceneObject& object) {
    SceneVersion::Changed();
    SceneObject* root = object.transform()->root()->gameObject();
    if (!root->IsLive()) return;
    auto& w = W();
    for (auto it = w.scene_roots.begin(); it != w.scene_roots.end(); ++it) {
        if (it->raw() == root) {
            w.persistent_roots.push_back(*it);
            w.scene_roots.erase(it);
            return;
        }
    }
}

namespace {
void KeepUntilThePassEnds(Ref<Object> object) {
    if (W().passes > 0) W().graveyard.push_back(std::move(object));
}
}  // namespace

void World::DestroyComponentNow(Component& c) {
    SceneVersion::Changed();
    if (c.IsDestroyed() || c.destroying_) return;
    c.destroying_ = true;
    Ref<Component> keep(&c);
    if (c.on_enable_called_) {
        c.on_enable_called_ = false;
        Unregister(c);
        RunComponentHook("OnDisable", c, [&] { c.OnDisable(); });
    }
    if (c.awoken_) RunComponentHook("OnDestroy", c, [&] { c.OnDestroy(); });
    if (c.owner_) c.owner_->DetachComponent(&c);
    c.owner_ = nullptr;
    c.MarkDestroyed();
    KeepUntilThePassEnds(std::move(keep));
}

void World::DestroyObjectNow(SceneObject& root) {
    SceneVersion::Changed();
    if (root.IsDestroyed() || root.destroying_) return;
    Ref<SceneObject> keep(&root);
    std::vector<Ref<SceneObject>> objects;
    CollectTree(root, objects);
    // Hooks still see the objects as present; the flags stop them destroying anything twice.
    for (auto& o : objects) {
        o->destroying_ = true;
        for (auto& c : o->components_) c->destroying_ = true;
    }
    for (auto& o : objects) {
        std::vector<Ref<Component>> components = o->components_;
        for (auto& c : components) {
            if (c->on_enable_called_) {
                c->on_enable_called_ = false;
                Unregister(*c);
                RunComponentHook("OnDisable", *c, [&] { c->OnDisable(); });
            }
        }
    }
    for (auto& o : objects) {
        std::vector<Ref<Component>> components = o->components_;
        for (auto& c : components) {
            if (c->IsDestroyed()) continue;
            if (c->awoken_) RunComponentHook("OnDestroy", *c, [&] { c->OnDestroy(); });
            c->MarkDestroyed();
        }
    }
    for (auto& o : objects) o->MarkDestroyed();
    // Let go of components and children so references between them cannot keep a cycle alive; the
    // transform stays, so a held object can still be asked where it was.
    for (auto& o : objects) ReleaseDestroyed(*o);
    if (Transform* parent = root.transform()->parent())
        std::erase_if(parent->children_, [&](const Ref<SceneObject>& ch) { return ch.raw() == &root; });
    root.transform()->parent_ = nullptr;
    RemoveFromRoots(root);
    for (auto& o : objects) KeepUntilThePassEnds(std::move(o));
}

void World::ReleaseDestroyed(SceneObject& o) {
    std::vector<Ref<Component>> dropped;
    for (auto& c : o.components_) {
        if (c.raw() == o.transform_) continue;
        c->owner_ = nullptr;
        dropped.push_back(std::move(c));
    }
    std::erase_if(o.components_, [](const Ref<Component>& c) { return !c.raw(); });
    for (auto& c : dropped) KeepUntilThePassEnds(std::move(c));
    std::vector<Ref<SceneObject>> children;
    children.swap(o.transform_->children_);
    for (auto& ch : children) ch->transform_->parent_ = nullptr;
}

void World::DestroyNow(Object& object) {
    if (auto* o = dynamic_cast<SceneObject*>(&object)) return DestroyObjectNow(*o);
    if (auto* c = dynamic_cast<Component*>(&object)) {
        if (dynamic_cast<Transform*>(c) && c->owner_ && !c->owner_->IsDestroyed()) {
            Log::Error("a transform cannot be destroyed on its own; destroy its scene object");
            return;
        }
        return DestroyComponentNow(*c);
    }
    object.MarkDestroyed();
}

void World::DestroyLater(const Ref<Object>& object) {
    if (object) W().pending_destroys.push_back(object);
}

void World::FlushDestroys() {
    // Destroys queued by OnDestroy hooks run in the same flush.
    while (!W().pending_destroys.empty()) {
        std::vector<Ref<Object>> batch;
        batch.swap(W().pending_destroys);
        for (auto& o : batch)
            if (o) DestroyNow(*o);
    }
}

void World::UnloadSceneRoots() {
    SceneVersion::Changed();
    // Taken out first, so destroying each root does not search the list.
    std::vector<Ref<SceneObject>> roots;
    roots.swap(W().scene_roots);
    for (auto& r : roots)
        if (r) DestroyNow(*r);
}

void World::RunStarts() {
    auto& w = W();
    // Components enabled by a Start run their own Start in this pass too.
    for (size_t i = 0; i < w.awaiting_start.size(); ++i) {
        Ref<Component> c = w.awaiting_start[i];
        if (!c || c->started_ || !c->on_enable_called_) continue;
        c->started_ = true;
        // A Start that fails is logged; the component still takes part in the per-frame passes.
        RunComponentHook("Start", *c, [&] { c->Start(); });
        if (c && c->on_enable_called_) JoinHookLists(*c);
    }
    // Disabled ones join again when they are enabled.
    std::erase_if(w.awaiting_start,
                  [](const Ref<Component>& c) { return !c || c->started_ || !c->on_enable_called_; });
}

template <class F>
void World::ForEachEnabled(int list, const char* hook, F&& call) {
    auto& w = W();
    if (w.iterating == 0) Compact();
    const PassScope pass;
    ++w.iterating;
    auto& components = w.lists[list];
    // Components enabled during the pass wait for the next one; their Start has not run yet.
    const size_t n = components.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components[i];
        // A component destroyed during the pass stays in the graveyard until the pass ends.
        if (c) RunComponentHook(hook, *c, [&] { call(*c); });
    }
    --w.iterating;
}

void World::RunUpdates() {
    ForEachEnabled(0, "Update", [](Component& c) { c.Update(); });
}
void World::RunLateUpdates() {
    ForEachEnabled(1, "LateUpdate", [](Component& c) { c.LateUpdate(); });
}
void World::RunFixedUpdates() {
    ForEachEnabled(2, "FixedUpdate", [](Component& c) { c.FixedUpdate(); });
}

void World::SendApplicationPause(bool paused) {
    // Pauses are rare, and components without per-frame hooks are in no list: walk the live trees.
    std::vector<Ref<SceneObject>> objects;
    for (auto* roots : {&W().scene_roots, &W().persistent_roots})
        for (auto& r : *roots)
            if (r) CollectTree(*r, objects);
    std::vector<Ref<Component>> enabled;
    for (auto& o : objects)
        for (auto& c : o->components_)
            if (c->on_enable_called_) enabled.push_back(c);
    for (auto& c : enabled)
        if (c && c->on_enable_called_)
            RunComponentHook("OnApplicationPause", *c, [&] { c->OnApplicationPause(paused); });
}

size_t World::EnabledComponentCount() {
    return W().enabled_count;
}

void World::Reset() {
    SceneVersion::Changed();
    auto& w = W();
    std::vector<Ref<SceneObject>> roots;
    roots.swap(w.scene_roots);
    roots.insert(roots.end(), w.persistent_roots.begin(), w.persistent_roots.end());
    w.persistent_roots.clear();
    for (auto& r : roots)
        if (r) DestroyNow(*r);
    w.pending_destroys.clear();
    w.awaiting_start.clear();
    Compact();
    TaskScheduler::Clear();
}

void Destroy(const Ref<Object>& object) {
    World::DestroyLater(object);
}
void DestroyImmediate(const Ref<Object>& object) {
    if (object) World::DestroyNow(*object);
}
void DontDestroyOnLoad(SceneObject& object) {
    World::MakePersistent(object);
}

}  // namespace hollin::engine
