#pragma once
// The world: the live roots of the loaded scene and of the objects kept across loads, the list of
// enabled components the loop updates, and the queue of end-of-frame destroys.
//
// Main thread only. The frame loop, scene loading and the object classes use it; game code does not.

#include <functional>
#include <vector>

#include "engine/base/object.h"
#include "engine/scene/scene_object.h"

namespace hollin::engine {

class World {
  public:
    /// Roots of the loaded scene, in creation order.
    static const std::vector<Ref<SceneObject>>& SceneRoots();
    /// Roots kept across scene loads.
    static const std::vector<Ref<SceneObject>>& PersistentRoots();

    /// Brings each component of the subtree in line with its object's state: Awake for newly active
    /// live objects, OnEnable/OnDisable when the effective enabled state changed.
    static void RefreshLifecycle(SceneObject& root);
    static void RefreshComponent(Component& c);

    /// While one is alive, what is destroyed at once stays allocated (destroyed, its memory valid)
    /// until the last scope ends, since the running pass holds raw pointers and a hook may destroy
    /// its own object and then touch itself. The frame loop holds one for the whole frame.
    class PassScope {
      public:
        PassScope();
        ~PassScope();
        PassScope(const PassScope&) = delete;
        PassScope& operator=(const PassScope&) = delete;
    };

    /// While building (scene and template loading), attaching components runs no lifecycle; the
    /// builder refreshes the finished roots.
    class BuildScope {
      public:
        BuildScope();
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;
    };
    static bool Building();

    static void AddRoot(const Ref<SceneObject>& root);
    static void DestroyNow(Object& object);
    static void DestroyLater(const Ref<Object>& object);
    static void FlushDestroys();
    /// Destroys every root of the loaded scene, leaving the persistent ones.
    static void UnloadSceneRoots();
    static void MakePersistent(SceneObject& object);

    // Frame phases, called by the loop in this order. Each component's hook runs under its own
    // catch: a failure is logged with the object's name and the pass goes on (engine/scene/isolated_call.h).
    static void RunStarts();
    static void RunFixedUpdates();
    static void RunUpdates();
    static void RunLateUpdates();
    static void SendApplicationPause(bool paused);

    static size_t EnabledComponentCount();

    /// Destroys everything and returns to the start state (tests; a fresh player).
    static void Reset();

  private:
    static void Register(Component& c);
    static void JoinHookLists(Component& c);
    /// Takes a component off one hook's list for good (its class does not use that hook).
    static void DropHook(Component& c, int list);
    static void Unregister(Component& c);
    /// Runs `call` for each enabled component of one hook's list, each under its own catch.
    template <class F>
    static void ForEachEnabled(int list, const char* hook, F&& call);
    static void Compact();
    static void SetLive(SceneObject& root, bool live);
    /// RefreshLifecycle over objects already collected, in tree order.
    static void RefreshObjects(const std::vector<Ref<SceneObject>>& objects);
    static void RemoveFromRoots(SceneObject& object);
    static void AppendSceneRoot(const Ref<SceneObject>& root);
    static void DestroyComponentNow(Component& c);
    static void DestroyObjectNow(SceneObject& o);
    static void ReleaseDestroyed(SceneObject& o);
    friend class SceneObject;
    friend class Transform;
    friend class Component;
};

}  // namespace hollin::engine
