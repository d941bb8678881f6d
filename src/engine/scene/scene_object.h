#pragma once
// Scene objects: named nodes of the scene tree that carry components.
//
// An object is "live" when its root is part of the loaded scene or kept across scene loads; only
// live objects' components receive lifecycle calls. Objects made with CreateTemplate, and templates
// loaded from bundles, are not live until instantiated. The parent's transform owns its children;
// the world owns the roots. Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/object.h"
#include "engine/scene/component.h"

namespace hollin::engine {

class Transform;
class RectTransform;

enum class TransformKind { Plain, Rect };

class SceneObject : public Object {
  public:
    /// A new root object in the loaded scene.
    static Ref<SceneObject> Create(std::string name = "New Object",
                                   TransformKind kind = TransformKind::Plain);
    /// A new object outside any scene: a template. Its components receive no lifecycle calls.
    static Ref<SceneObject> CreateTemplate(std::string name, TransformKind kind = TransformKind::Plain);
    ~SceneObject() override;

    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return active_self_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    bool IsLive() const { return live_; }
    /// Whether this object's root survives scene loads.
    bool IsPersistent() const;

    Transform* transform() const { return transform_; }
    /// The rectangle transform, or null for a plain object.
    RectTransform* rectTransform() const;

    template <class T, class... Args>
    Ref<T> AddComponent(Args&&... args) {
        Ref<T> c = MakeRef<T>(std::forward<Args>(args)...);
        AttachComponent(c);
        return c;
    }
    /// Attaches a component made elsewhere (the type registry). Its Awake runs inside this call.
    void AttachComponent(const Ref<Component>& component);

    template <class T>
    Ref<T> GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.raw()); t && !t->IsDestroyed()) return Ref<T>(t);
        return {};
    }
    template <class T>
    std::vector<Ref<T>> GetComponents() const {
        std::vector<Ref<T>> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.raw()); t && !t->IsDestroyed()) out.emplace_back(t);
        return out;
    }
    template <class T>
    Ref<T> GetComponentInChildren(bool include_inactive = false) const {
        Ref<T> found;
        VisitTree(include_inactive, [&](const SceneObject& o) {
            found = o.GetComponent<T>();
            return !found;
        });
        return found;
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool include_inactive = false) const {
        std::vector<Ref<T>> out;
        VisitTree(include_inactive, [&](const SceneObject& o) {
            for (auto& c : o.GetComponents<T>()) out.push_back(c);
            return true;
        });
        return out;
    }
    /// Every attached component, the transform first.
    const std::vector<Ref<Component>>& Components() const { return components_; }

    /// The first active live object with this name, or at this "Root/Child" path.
    static Ref<SceneObject> Find(std::string_view name_or_path);
    static Ref<SceneObject> FindWithTag(std::string_view tag);
    static std::vector<Ref<SceneObject>> FindGameObjectsWithTag(std::string_view tag);

  private:
    friend class World;
    friend class Transform;
    SceneObject(std::string name, TransformKind kind, bool live);

    /// Depth-first, this object first; the visitor returns false to stop.
    template <class F>
    bool VisitTree(bool include_inactive, F&& visit) const;
    void DetachComponent(Component* c);

    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_self_ = true;
    bool live_ = false;
    bool destroying_ = false;
    Transform* transform_ = nullptr;  // owned through components_
    std::vector<Ref<Component>> components_;
};

/// Destroys at the end of the current frame: a scene object with its children and components, a
/// component alone, or an asset.
void Destroy(const Ref<Object>& object);
/// Destroys at once.
void DestroyImmediate(const Ref<Object>& object);
/// Keeps the object's root across scene loads.
void DontDestroyOnLoad(SceneObject& object);

}  // namespace hollin::engine

#include "engine/scene/transform.h"

namespace hollin::engine {
template <class F>
bool SceneObject::VisitTree(bool include_inactive, F&& visit) const {
    if (!include_inactive && !activeInHierarchy()) return true;
    if (!visit(*this)) return false;
    for (int i = 0; i < transform_->childCount(); ++i)
        if (!transform_->GetChild(i)->gameObject()->VisitTree(include_inactive, visit)) return false;
    return true;
}
}  // namespace hollin::engine
