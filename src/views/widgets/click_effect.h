#pragma once
// ClickEffect: plays a pooled effect at every screen tap or mouse press.
//
// Each frame in which the primary mouse button or the first touch went down, the screen point is
// turned into a world point by the camera of the object tagged "GuiCamera" and an effect instance is
// placed there under the object tagged "GuiCanvas" (at the canvas's own depth). After `delay_time`
// seconds of game time the instance is detached, deactivated and put on this component's pool, which
// the next effect takes from last-in first-out; instances are never destroyed, so the pool holds as
// many as were alive at once. `effect` is the instance's original: an object of the same template (an
// inactive child, typically), referenced from the component's field.
//
// The canvas and the camera are looked up by tag on first use and again whenever the one found before
// has been destroyed; the lookups are shared by every ClickEffect. Without the canvas or the camera no
// effect is placed and a warning says which is missing. Main thread only.

#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/task.h"
#include "engine/spatial/camera.h"

namespace hollin::views::widgets {

class ClickEffect : public engine::Component {
  public:
    std::string TypeName() const override { return "ClickEffect"; }

    engine::Ref<engine::SceneObject> effect;
    float delay_time = 1.5f;

    /// Places an effect at a world position (x and y; z is the canvas's).
    void PlayEffect(engine::Vector3 pos);
    /// Waits `delay_time`, then detaches, deactivates and pools the instance.
    engine::Task Collect(engine::Ref<engine::SceneObject> obj);

    /// The idle instances, the next one to be reused last.
    const std::vector<engine::Ref<engine::SceneObject>>& pool() const { return stack_; }

    /// The shared look-ups: the "GuiCanvas" object and the "GuiCamera" camera, or empty.
    static engine::Ref<engine::SceneObject> GuiCanvas();
    static engine::Ref<engine::Camera> GuiCamera();

  protected:
    void Update() override;

  private:
    std::vector<engine::Ref<engine::SceneObject>> stack_;
};

}  // namespace hollin::views::widgets
