#pragma once
// Components: the behaviour attached to scene objects.
//
// Lifecycle, in this order: Awake (the creation hook: at once inside AddComponent when the object
// is in a loaded scene and active, else at its first activation), OnEnable, Start (before the
// component's first update), Update, LateUpdate, FixedUpdate (per fixed step), OnDisable, OnDestroy.
// OnApplicationPause is sent to every enabled component when the application pauses or resumes.
// The world runs every hook under its own catch: an exception leaving a hook is logged with the
// object's name and type, and the lifecycle and the other components go on as if it had returned.
// Components in templates (objects not in a loaded scene) receive nothing until instantiated.
//
// The scene object owns its components; gameObject() is a non-owning back pointer, null once the
// object is gone. Main thread only.

#include <string>
#include <vector>

#include "engine/base/object.h"
#include "engine/scene/task.h"

namespace hollin::engine {

class SceneObject;
class Transform;
class World;

class Component : public Object {
  public:
    Component() = default;

    SceneObject* gameObject() const { return owner_; }
    Transform* transform() const;

    /// The name under which the component type registry knows this class ("" if unregistered).
    virtual std::string TypeName() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    /// Takes ownership of a running task; it ends when this component is destroyed.
    void StartTask(Task task);
    /// Ends every task this component owns.
    void StopAllTasks();
    size_t RunningTaskCount() const;

  protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The default per-frame hooks take the component off that hook's list, so the loop stops
    // calling them after the first frame.
    virtual void Update();
    virtual void LateUpdate();
    virtual void FixedUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    void OnDestroyed() override;

  private:
    friend class SceneObject;
    friend class World;

    static constexpr unsigned kUpdateHook = 1, kLateUpdateHook = 2, kFixedUpdateHook = 4;

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool on_enable_called_ = false;  // between OnEnable and OnDisable
    bool destroying_ = false;
    unsigned hooks_ = kUpdateHook | kLateUpdateHook | kFixedUpdateHook;
    // Index in each of the world's per-hook lists of enabled components (update, late, fixed), or -1.
    int slots_[3] = {-1, -1, -1};
    std::vector<Task> tasks_;
};

}  // namespace hollin::engine
