/*
 * Five independent components that share no state and act from their own Start or Update.
 * CameraMove applies input to the camera it is given, Rotate and debugcanvas write their own
 * object's transform, and the other two decide how long their object lives.
 */
#include "views/widgets/motion_aids.h"

#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace hollin::views::widgets {

void CameraMove::Update() {
    using engine::Input;
    if (!targetCam) return;
    engine::Camera& cam = *targetCam;
    engine::Transform& t = *cam.transform();
    // The wheel value is subtracted, so with a positive sensitivity a positive value zooms in: 0.1
    // at the default 10 takes 1 off the size or field of view.
    if (const float wheel = Input::GetAxis("Mouse ScrollWheel"); wheel != 0) {
        if (cam.orthographic)
            cam.orthographicSize -= wheel * sensitivetyMouseWheel;
        else
            cam.fieldOfView -= wheel * sensitivetyMouseWheel;
    }
    if (Input::GetMouseButton(1)) {
        const engine::Vector3 turn{-(Input::GetAxis("Mouse Y") * sensitivityMouse),
                                   Input::GetAxis("Mouse X") * sensitivityMouse, 0};
        // Multiplying on the right applies the turn in the camera's current orientation; with the
        // factors swapped it would turn about the parent's axes.
        t.SetLocalRotation(t.localRotation() * engine::Quaternion::Euler(turn));
    }
    // Moves in the camera's own space: along its right and up axes.
    const auto move_by = [&t](engine::Vector3 own) { t.SetPosition(t.position() + t.rotation() * own); };
    if (const float h = Input::GetAxis("Horizontal"); h != 0) move_by({h * sensitivetyKeyBoard, 0, 0});
    if (const float v = Input::GetAxis("Vertical"); v != 0) move_by({0, v * sensitivetyKeyBoard, 0});
}

void Rotate::Start() {
    angle = transform()->eulerAngles();
}

void Rotate::Update() {
    // The angle builds up in the field and is not read back from the transform, so a rotation set
    // elsewhere is overwritten on the next frame. A frame of 0.02 s adds 2 degrees.
    angle.y += engine::Time::deltaTime() * kDegreesPerSecond;
    transform()->SetEulerAngles(angle);
}

void DestroySelfAfterAudio::Start() {
    source = gameObject()->GetComponent<engine::AudioSource>();
}

void DestroySelfAfterAudio::Update() {
    if (source && source->isPlaying()) return;
    engine::Destroy(engine::Ref<engine::Object>(gameObject()));
}

void DontDestroy::Start() {
    engine::DontDestroyOnLoad(*gameObject());
}

void debugcanvas::Update() {
    // Read before the pin is applied, so on the first pinned frame it still shows where the object
    // was.
    world_position = transform()->position();
    if (is_set) transform()->SetPosition(target_position);
}

}  // namespace hollin::views::widgets
