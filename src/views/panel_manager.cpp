/*
 * Loads UI panels and places them under a root, keeps their sorting depths in step with sibling
 * order, pools effect instances and drives the root's music. CreatePanel finishes inside a load
 * callback, so the placing and the script call come after it has returned. Effects pass through
 * Create, which draws on reuse_instantiated_ and records new pooled copies in search_prefab_.
 * CollectEffect needs that record to find the pool an instance goes back to.
 */
#include "views/panel_manager.h"

#include <stdexcept>

#include "assets/resource_manager.h"
#include "assets/script_callbacks.h"
#include "engine/audio/audio_source.h"
#include "engine/base/content_error.h"
#include "engine/base/log.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene_document.h"
#include "views/ui_depth.h"

namespace hollin::views {

namespace {

using engine::Ref;
using engine::SceneObject;
using engine::Transform;

/// The part of `name` after its last "/", unless that "/" is the first character.
std::string PanelName(const std::string& name) {
    // "login/LoginPanel" gives "LoginPanel" and "a/b/c" gives "c"; "/Panel" stays whole, because
    // its only slash is at position 0.
    const size_t slash = name.rfind('/');
    return slash != std::string::npos && slash > 0 ? name.substr(slash + 1) : name;
}

/// The direct child of `parent` named `name`, or null.
SceneObject* ChildNamed(const Transform& parent, const std::string& name) {
    for (int i = 0; i < parent.childCount(); ++i) {
        SceneObject* child = parent.GetChild(i)->gameObject();
        if (child && child->Name() == name) return child;
    }
    return nullptr;
}

/// The transform of the object tagged `tag`, cached in `cache` while it lives.
Transform* FindRoot(Ref<Transform>& cache, const char* tag) {
    // A destroyed root makes the cached Ref read as empty, which starts a new search. When no
    // object has the tag nothing is cached, so the next call searches again.
    if (!cache) {
        if (Ref<SceneObject> root = SceneObject::FindWithTag(tag)) cache = Ref<Transform>(root->transform());
    }
    return cache.get();
}

}  // namespace

PanelManager::~PanelManager() = default;

Transform* PanelManager::Parent() {
    return FindRoot(parent_, "GuiCanvas");
}

Transform* PanelManager::Parent3D() {
    return FindRoot(parent_3d_, "Gui3D");
}

bool PanelManager::IsRoot(const Transform* t) {
    // Without the null test, a null `t` would count as a root whenever Parent() or Parent3D()
    // finds none.
    return t && (t == Parent() || t == Parent3D());
}

// ---- Panels ----

void PanelManager::CreatePanel(const std::string& name, binding::FunctionRef func, bool is_single,
                               Transform* parent_transform) {
    // The parent is settled at the request, not at arrival: a UI root that appears during the load
    // is not picked up, and a parent destroyed meanwhile reads as null in the callback.
    Ref<Transform> where(parent_transform ? parent_transform : Parent());
    Ref<assets::ResourceManager> resources = ResMgr<assets::ResourceManager>();
    if (!resources) throw std::logic_error("PanelManager.CreatePanel: no resource manager is registered");
    // The manager's memory outlives any load it started (Refs keep it), destroyed or not.
    Ref<PanelManager> self(this);
    resources->LoadPrefab(
        name, [self, name, func = std::move(func), is_single, where](const assets::AssetArray& objs) {
            if (objs.empty() || !objs.front()) {
                engine::Log::Error(name + " 界面找不到！！");
                return;
            }
            Ref<SceneObject> prefab = engine::RefCast<SceneObject>(objs.front());
            // An asset that is not a scene object ends the request here, with no log line and no
            // call to `func`.
            if (!prefab) return;
            Transform* to = where.get();
            if (!to) {
                // The game supplies the UI root (an object tagged "GuiCanvas"); without one the panel
                // has nowhere to go, and the run fails for it.
                engine::ReportContentError("PanelManager.CreatePanel: " + name +
                                           ": there is no parent to put the panel under (no UI root, an "
                                           "object tagged \"GuiCanvas\", is in the scene)");
                return;
            }
            const std::string panel_name = PanelName(name);
            Ref<SceneObject> panel;
            if (is_single) panel = Ref<SceneObject>(ChildNamed(*to, panel_name));
            if (!panel) panel = engine::Instantiate(*prefab);
            // Later lookups depend on this name: ChildNamed compares it exactly, both for
            // `is_single` and in SetPanelActive.
            panel->SetName(panel_name);
            panel->SetLayer(engine::LayerMask::NameToLayer("UI"));
            Transform& t = *panel->transform();
            // Scale, offsets and position below are relative to the parent, so they are set after
            // the parent changes.
            t.SetParent(to, true);
            t.SetLocalScale({1, 1, 1});
            if (engine::RectTransform* rect = panel->rectTransform()) {
                rect->SetOffsetMin({0, 0});
                rect->SetOffsetMax({0, 0});
            }
            t.SetLocalPosition({0, 0, 0});
            PanelManager& manager = *self.raw();
            // A root has all its children renumbered, since a new child shifts the sequence; under
            // another parent only this panel's depth is set.
            if (manager.IsRoot(to))
                manager.ResetOrder(to);
            else
                UIDepth::SetOrderToParent(&t);
            // Comes last, so the script receives a panel that is already parented, laid out and
            // ordered.
            assets::InvokeScriptCallback(func, panel);
        });
}

void PanelManager::ResetOrder(Transform* parent_transform) {
    if (!parent_transform) return;
    for (int i = 0; i < parent_transform->childCount(); ++i)
        UIDepth::AddDepth(parent_transform->GetChild(i)->gameObject(), i * 100);
}

void PanelManager::SetTop(Transform* trans) {
    if (!trans) return;
    // Must come before ResetOrder, which reads sibling positions. Raising A among A, B, C gives B,
    // C, A, and A goes from depth 0 to 200.
    trans->SetAsLastSibling();
    Transform* p = trans->parent();
    if (IsRoot(p)) ResetOrder(p);
}

void PanelManager::SetPanelActive(const std::string& name, bool isActive) {
    const std::string panel_name = PanelName(name);
    // Only direct children of the "GuiCanvas" root are searched, so a panel under the 3D root or a
    // caller's own parent is not found. A missing root ends in the same exception as a missing
    // panel.
    Transform* root = Parent();
    SceneObject* panel = root ? ChildNamed(*root, panel_name) : nullptr;
    if (!panel)
        throw std::invalid_argument("PanelManager.SetPanelActive: the UI root has no panel named '" +
                                    panel_name + "'");
    panel->SetActive(isActive);
}

void PanelManager::ClosePanel(Transform* trans) {
    if (!trans || !trans->parent()) return;
    // Destruction waits for the end of the frame, so records of instances inside this panel
    // survive this sweep and go in a later one.
    std::erase_if(search_prefab_, [](const auto& entry) { return !entry.second.instance; });
    engine::Destroy(Ref<engine::Object>(trans->gameObject()));
}

// ---- Pools ----

Ref<SceneObject> PanelManager::GetObjectFromCache(const Ref<SceneObject>& prefab) {
    auto it = reuse_instantiated_.find(prefab.raw());
    if (!prefab || it == reuse_instantiated_.end() || it->second.idle.empty()) return {};
    // The pool is last in, first out: after A and then B are collected, B is reused first.
    Ref<SceneObject> go = std::move(it->second.idle.back());
    it->second.idle.pop_back();
    // An instance destroyed while idle is still used up by this call. The empty result makes
    // Create build a new copy instead of trying the next idle one.
    if (go) go->SetActive(true);
    return go;
}

Ref<SceneObject> PanelManager::Create(Transform* panel_parent, const Ref<SceneObject>& prefab, bool in_pool,
                                      Placement placement, bool set_order) {
    if (!panel_parent || panel_parent->IsDestroyed() || !prefab) return {};
    // Checked before the pool is touched, so the exception takes no idle instance out and leaves
    // no new copy behind.
    if (placement == Placement::Rect && !prefab->rectTransform())
        throw std::invalid_argument("PanelManager.CreateEffect: the template '" + prefab->Name() +
                                    "' has no rectangle transform");
    Ref<SceneObject> go;
    if (in_pool) go = GetObjectFromCache(prefab);
    if (!go) {
        go = engine::Instantiate(*prefab);
        // Only copies made for pooling get a record, and a reused instance still has the one from
        // its creation. CollectEffect destroys whatever has none.
        if (in_pool) search_prefab_[go.raw()] = Record{go, prefab};
    }
    Transform& t = placement == Placement::Rect ? *go->rectTransform() : *go->transform();
    t.SetParent(panel_parent, false);
    t.SetLocalScale({1, 1, 1});
    t.SetLocalPosition({0, 0, 0});
    // Needs the new parent in place, because the depth is taken from an ancestor.
    if (set_order) UIDepth::SetOrderToParent(&t);
    return go;
}

Ref<SceneObject> PanelManager::CreateEffect(Transform* panel_parent, const Ref<SceneObject>& prefab,
                                            bool in_pool) {
    return Create(panel_parent, prefab, in_pool, Placement::Rect, true);
}

Ref<SceneObject> PanelManager::CreateParticle(Transform* panel_parent, const Ref<SceneObject>& prefab,
                                              bool in_pool) {
    return Create(panel_parent, prefab, in_pool, Placement::Plain, true);
}

Ref<SceneObject> PanelManager::CreateFish(Transform* panel_parent, const Ref<SceneObject>& prefab) {
    return Create(panel_parent, prefab, true, Placement::Plain, false);
}

void PanelManager::CollectEffect(const Ref<SceneObject>& go) {
    if (!go) return;
    auto record = search_prefab_.find(go.raw());
    // An instance whose template has been destroyed is destroyed too, as no later Create could ask
    // for it.
    if (record == search_prefab_.end() || !record->second.prefab) {
        engine::Destroy(go);
        return;
    }
    const Ref<SceneObject>& prefab = record->second.prefab;
    // The first collection for a template creates its pool here. Create records the instance but
    // adds no pool.
    Pool& pool = reuse_instantiated_[prefab.raw()];
    pool.prefab = prefab;
    pool.idle.push_back(go);
    go->transform()->SetParent(nullptr, true);
    go->SetActive(false);
}

void PanelManager::CollectAllChildren(SceneObject* parent_object) {
    if (!parent_object || parent_object->IsDestroyed()) return;
    Transform& t = *parent_object->transform();
    // Children are listed first because CollectEffect detaches the pooled ones, which would shift
    // the indices of a loop over the live children.
    std::vector<Ref<SceneObject>> children;
    for (int i = 0; i < t.childCount(); ++i) children.emplace_back(t.GetChild(i)->gameObject());
    // Going backwards puts the first child on top of the stack: A, B, C of one template are pooled
    // as C, B, A, so A is reused first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) CollectEffect(*it);
    while (t.childCount() > 0) t.GetChild(t.childCount() - 1)->SetParent(nullptr, true);
}

void PanelManager::ClearAllEffect() {
    // Instances still in use lose their records as well, so collecting one afterwards destroys it
    // instead of pooling it.
    reuse_instantiated_.clear();
    search_prefab_.clear();
}

int PanelManager::GetCacheCount() const {
    size_t n = 0;
    for (const auto& [key, pool] : reuse_instantiated_) n += pool.idle.size();
    return static_cast<int>(n);
}

// ---- Music ----

void PanelManager::BackgroundMusicVolume(float vol) {
    Transform* root = Parent();
    if (!root) return;
    const Ref<engine::AudioSource> source = root->gameObject()->GetComponent<engine::AudioSource>();
    if (!source) return;
    if (vol > 0) {
        source->volume = vol;
        // Play is called only on a stopped source, so a volume change leaves a running track
        // alone.
        if (!source->isPlaying()) source->Play();
    } else {
        source->Stop();  // also for NaN
    }
}

}  // namespace hollin::views
