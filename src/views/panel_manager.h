#pragma once
// The panel manager, registered as "PanelManager" (core::ManagerName::Panel).
//
// Panels are copies of object templates placed as direct children of a UI root: the object tagged
// "GuiCanvas" for 2D panels, "Gui3D" for 3D ones (both found lazily and found again once destroyed), or
// a parent the caller names. CreatePanel asks the resource manager for the template and, when it
// arrives (at the earliest one frame later), places the panel stretched over its parent, orders it and
// hands it to the caller's script function. Under a root the panels' sorting depths follow their
// sibling order in steps of 100 (ResetOrder); under another parent a panel takes its depth from its
// nearest depth-carrying ancestor (UIDepth::SetOrderToParent).
//
// Effect pools: per template, a stack of idle instances (reuse_instantiated_), and for each instance
// made for pooling, its template (search_prefab_). Collected instances become inactive root objects
// until reused; ClearAllEffect (every scene switch) forgets both maps without destroying anything. The
// pools do not guard against duplicates. Objects the engine has destroyed count as absent everywhere.
//
// BackgroundMusicVolume plays the UI root's audio source at a volume, or stops it for 0 or less; with
// no source on the UI root it does nothing.
//
// Main thread only.

#include <string>
#include <unordered_map>
#include <vector>

#include "assets/effect_pools.h"
#include "binding/function_ref.h"
#include "core/manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace hollin::views {

class PanelManager : public core::Manager, public assets::EffectPools {
  public:
    ~PanelManager() override;

    /// The UI root's transform (tag "GuiCanvas"), or null.
    engine::Transform* Parent();
    /// The 3D UI root's transform (tag "Gui3D"), or null.
    engine::Transform* Parent3D();

    /// Loads the template `name` ("login/LoginPanel") and, when it arrives, places it under `parent`
    /// (the UI root when null); with `is_single` a direct child of `parent` of the panel's name is
    /// reused instead of a new copy. Then calls `func` with the panel. A missing template logs
    /// name + " 界面找不到！！" and calls nothing.
    void CreatePanel(const std::string& name, binding::FunctionRef func, bool is_single,
                     engine::Transform* parent);
    /// Makes `trans` the last child of its parent, re-ordering the depths under a root.
    void SetTop(engine::Transform* trans);
    /// Gives the children of `parent` the depths 0, 100, 200, ... in sibling order.
    void ResetOrder(engine::Transform* parent);
    /// Shows or hides the UI root's child named after the part of `name` after its last "/". Throws
    /// std::invalid_argument when there is no such child.
    void SetPanelActive(const std::string& name, bool isActive);
    /// Destroys the panel's object at the end of the frame (nothing for an absent or parentless one),
    /// first forgetting the pool records of destroyed instances.
    void ClosePanel(engine::Transform* trans);

    /// An instance of `prefab` under `panel_parent` (taken from the pool with `in_pool`), placed at the
    /// parent's origin with unit scale and ordered onto the parent's depth; empty for an absent argument.
    /// CreateEffect places the rectangle transform (std::invalid_argument for a template without one).
    engine::Ref<engine::SceneObject> CreateEffect(engine::Transform* panel_parent,
                                                  const engine::Ref<engine::SceneObject>& prefab,
                                                  bool in_pool = false);
    engine::Ref<engine::SceneObject> CreateParticle(engine::Transform* panel_parent,
                                                    const engine::Ref<engine::SceneObject>& prefab,
                                                    bool in_pool = false);
    /// Always pooled; its depth is left alone.
    engine::Ref<engine::SceneObject> CreateFish(engine::Transform* panel_parent,
                                                const engine::Ref<engine::SceneObject>& prefab);
    /// The last idle instance of the template's pool, taken out and activated; empty when the pool is
    /// empty. A destroyed instance is returned as it is (it reads as empty).
    engine::Ref<engine::SceneObject> GetObjectFromCache(const engine::Ref<engine::SceneObject>& prefab);
    /// Pools a pooled instance (detached to the scene root and deactivated); destroys any other.
    void CollectEffect(const engine::Ref<engine::SceneObject>& go);
    /// Collects every child, last first; the children that remain (being destroyed) are detached.
    void CollectAllChildren(engine::SceneObject* parent);
    /// Forgets every pool and record; destroys nothing.
    void ClearAllEffect() override;
    /// The idle instances in all pools.
    int GetCacheCount() const;

    /// Sets the UI root's music volume (starting it if stopped), or stops it for 0 or less. Nothing
    /// without an audio source on the root; see the class comment.
    void BackgroundMusicVolume(float vol);

  private:
    enum class Placement { Rect, Plain };
    engine::Ref<engine::SceneObject> Create(engine::Transform* panel_parent,
                                            const engine::Ref<engine::SceneObject>& prefab, bool in_pool,
                                            Placement placement, bool set_order);
    bool IsRoot(const engine::Transform* t);

    struct Pool {
        engine::Ref<engine::SceneObject> prefab;  // keeps the key's identity while listed
        std::vector<engine::Ref<engine::SceneObject>> idle;
    };
    struct Record {
        engine::Ref<engine::SceneObject> instance;
        engine::Ref<engine::SceneObject> prefab;
    };

    engine::Ref<engine::Transform> parent_;
    engine::Ref<engine::Transform> parent_3d_;
    std::unordered_map<const engine::SceneObject*, Pool> reuse_instantiated_;
    std::unordered_map<const engine::SceneObject*, Record> search_prefab_;
};

}  // namespace hollin::views
