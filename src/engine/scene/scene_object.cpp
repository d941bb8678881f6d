/*
 * Builds scene objects, keeps their component lists and looks live objects up by name, path or
 * tag. The constructor attaches the transform as the first component, and the hierarchy walks here
 * rely on it. A change of the active flag or of the components updates the object first, then
 * advances SceneVersion; SetActive and AttachComponent then let World bring the lifecycle up to
 * date. Lookups go through the scene's roots before the persistent ones.
 */
#include "engine/scene/scene_object.h"

#include <stdexcept>

#include "engine/scene/world.h"

namespace hollin::engine {

namespace {
// The parts are views into the given path, so its text must outlive them. Empty parts are kept:
// "A/" gives "A" and "".
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string_view::npos ? path.size() : slash;
        parts.push_back(path.substr(start, end - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

// A false from the callback ends the whole walk, including the persistent roots not yet reached.
template <class F>
void ForEachLiveRoot(F&& f) {
    for (const auto& r : World::SceneRoots())
        if (r && !f(r)) return;
    for (const auto& r : World::PersistentRoots())
        if (r && !f(r)) return;
}
}  // namespace

SceneObject::SceneObject(std::string name, TransformKind kind, bool live) : live_(live) {
    SetName(std::move(name));
    Ref<Transform> t =
        kind == TransformKind::Rect ? Ref<Transform>(MakeRef<RectTransform>()) : MakeRef<Transform>();
    // Set before attaching, because AttachComponent calls into World and activeInHierarchy
    // dereferences this pointer.
    transform_ = t.raw();
    AttachComponent(t);
}

SceneObject::~SceneObject() {
    // Other references can keep a component alive past its object, so its back pointer must not
    // dangle.
    for (auto& c : components_) c->owner_ = nullptr;
}

Ref<SceneObject> SceneObject::Create(std::string name, TransformKind kind) {
    Ref<SceneObject> o(new SceneObject(std::move(name), kind, false));
    World::AddRoot(o);
    return o;
}

Ref<SceneObject> SceneObject::CreateTemplate(std::string name, TransformKind kind) {
    return Ref<SceneObject>(new SceneObject(std::move(name), kind, false));
}

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o;
         o = o->transform_->parent() ? o->transform_->parent()->gameObject() : nullptr)
        if (!o->active_self_) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (active_self_ == active) return;
    active_self_ = active;
    SceneVersion::Changed();
    World::RefreshLifecycle(*this);
}

bool SceneObject::IsPersistent() const {
    // The root is compared, not this object, so a child of a persistent root counts as persistent.
    const SceneObject* root = transform_->root()->gameObject();
    for (const auto& r : World::PersistentRoots())
        if (r.raw() == root) return true;
    return false;
}

RectTransform* SceneObject::rectTransform() const {
    return transform_ ? transform_->asRectTransform() : nullptr;
}

// The checks run before anything is changed, so a throw leaves the object and the component as
// they were.
void SceneObject::AttachComponent(const Ref<Component>& component) {
    if (!component) throw std::invalid_argument("cannot attach an empty or destroyed component");
    if (component->owner_) throw std::logic_error("component is already attached to an object");
    if (IsDestroyed())
        throw std::logic_error("cannot attach a component to a destroyed object '" + Name() + "'");
    component->owner_ = this;
    components_.push_back(component);
    SceneVersion::Changed();
    World::RefreshComponent(*component);
}

void SceneObject::DetachComponent(Component* c) {
    std::erase_if(components_, [&](const Ref<Component>& r) { return r.raw() == c; });
    SceneVersion::Changed();
}

Ref<SceneObject> SceneObject::Find(std::string_view name_or_path) {
    Ref<SceneObject> found;
    if (name_or_path.find('/') != std::string_view::npos) {
        const auto parts = SplitPath(name_or_path);
        // Roots sharing the first name are tried in turn, but below a root the first child with a
        // matching name is taken without backtracking. With two children "B" under "A", "A/B/C"
        // finds nothing there if only the second has a "C".
        ForEachLiveRoot([&](const Ref<SceneObject>& root) {
            if (root->Name() != parts[0]) return true;
            Transform* t = root->transform();
            for (size_t i = 1; t && i < parts.size(); ++i) {
                Transform* next = nullptr;
                for (int c = 0; c < t->childCount(); ++c)
                    if (t->GetChild(c)->gameObject()->Name() == parts[i]) {
                        next = t->GetChild(c);
                        break;
                    }
                t = next;
            }
            // Checking the end of the path is enough, as activeInHierarchy covers its ancestors
            // too.
            if (t && t->gameObject()->activeInHierarchy()) found = Ref<SceneObject>(t->gameObject());
            return !found;
        });
        return found;
    }
    ForEachLiveRoot([&](const Ref<SceneObject>& root) {
        root->VisitTree(false, [&](const SceneObject& o) {
            if (o.Name() == name_or_path) found = Ref<SceneObject>(const_cast<SceneObject*>(&o));
            return !found;
        });
        return !found;
    });
    return found;
}

Ref<SceneObject> SceneObject::FindWithTag(std::string_view tag) {
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? Ref<SceneObject>() : all.front();
}

std::vector<Ref<SceneObject>> SceneObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<Ref<SceneObject>> out;
    ForEachLiveRoot([&](const Ref<SceneObject>& root) {
        root->VisitTree(false, [&](const SceneObject& o) {
            if (o.tag() == tag) out.emplace_back(const_cast<SceneObject*>(&o));
            return true;
        });
        return true;
    });
    return out;
}

}  // namespace hollin::engine
