#pragma once
// Small components that move, spin or keep their objects by themselves, configured on templates:
//
//   CameraMove             free camera control for viewing a scene: the mouse wheel zooms (orthographic
//                          size or field of view), a right-button drag turns the camera in its own
//                          space, the "Horizontal" and "Vertical" axes move it sideways and up. Steps
//                          are per frame, not per second, and nothing is limited.
//   Rotate                 spins its object about the vertical axis at 100 degrees per second of game
//                          time, from its world Euler angles at start.
//   DestroySelfAfterAudio  destroys its object once its audio source has stopped playing; an object
//                          with no source, or whose audio has not started by its first frame, goes at
//                          once. Sources play in game time (engine/audio/audio_source.h), so the object goes
//                          in the first frame after its clip's length has passed.
//   DontDestroy            keeps its object alive across scene loads.
//   debugcanvas            a layout inspection aid: mirrors its object's world position every frame and,
//                          while `is_set`, pins the object to `target_position`. Its list of texts is
//                          kept for the template and not read.
//
// Main thread only.

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/spatial/camera.h"

namespace hollin::views::widgets {

class CameraMove : public engine::Component {
  public:
    std::string TypeName() const override { return "CameraMove"; }

    engine::Ref<engine::Camera> targetCam;
    float sensitivityMouse = 2;
    float sensitivetyKeyBoard = 0.1f;
    float sensitivetyMouseWheel = 10;

  protected:
    void Update() override;
};

class Rotate : public engine::Component {
  public:
    std::string TypeName() const override { return "Rotate"; }

    static constexpr float kDegreesPerSecond = 100;
    engine::Vector3 angle;

  protected:
    void Start() override;
    void Update() override;
};

class DestroySelfAfterAudio : public engine::Component {
  public:
    std::string TypeName() const override { return "DestroySelfAfterAudio"; }

    engine::Ref<engine::AudioSource> source;

  protected:
    void Start() override;
    void Update() override;
};

class DontDestroy : public engine::Component {
  public:
    std::string TypeName() const override { return "DontDestroy"; }

  protected:
    void Start() override;
};

class debugcanvas : public engine::Component {
  public:
    std::string TypeName() const override { return "debugcanvas"; }

    std::vector<std::string> texts;
    /// The object's world position as of this frame.
    engine::Vector3 world_position;
    engine::Vector3 target_position;
    bool is_set = false;

  protected:
    void Update() override;
};

}  // namespace hollin::views::widgets
