/*
 * Keeps the enabled cameras and the render listeners in one shared state, and converts between
 * screen pixels and the world. OnEnable and OnDisable maintain the list, allCameras returns a
 * filtered and sorted copy, and RenderAll walks that copy to tell the listeners. For the
 * conversions, ToView turns pixels into view coordinates, HalfExtent scales them into the camera's
 * space, and its rotation and position carry them into the world. WorldToScreenPoint takes the
 * same path backwards, so a change to one direction needs its match in the other.
 */
#include "engine/spatial/camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/app/screen.h"
#include "engine/base/process_local.h"
#include "engine/scene/listener_list.h"
#include "engine/scene/transform.h"

namespace hollin::engine {

namespace {
Vector3 Normalized(Vector3 v) {
    const float len = v.Magnitude();
    // A zero vector has no direction and comes back unchanged instead of being divided by 0.
    return len == 0 ? v : v * (1.0f / len);
}

/// A screen point in view coordinates: -1 at the viewport's left (bottom) edge, +1 at its right (top)
/// edge; 0 across an empty viewport.
Vector2 ToView(Vector3 screen, Rect r) {
    // In a viewport 800 pixels wide starting at x = 0, pixel 600 gives 600 / 800 * 2 - 1 = 0.5.
    return {r.width == 0 ? 0.0f : (screen.x - r.x) / r.width * 2.0f - 1.0f,
            r.height == 0 ? 0.0f : (screen.y - r.y) / r.height * 2.0f - 1.0f};
}
struct CameraState {
    std::vector<Ref<Camera>> enabled;  // in the order enabled
    ListenerList<Camera&> pre_render;
    ListenerList<Camera&> post_render;
};

CameraState& Cameras() {
    // Listeners are cleared rather than made afresh, so their ids never repeat.
    static ProcessLocal<CameraState> s{ProcessState::Stage::Engine, [](CameraState& state) {
                                           state.enabled.clear();
                                           state.pre_render.Clear();
                                           state.post_render.Clear();
                                       }};
    return *s;
}
}  // namespace

void Camera::OnEnable() {
    Cameras().enabled.emplace_back(this);
}

void Camera::OnDisable() {
    auto& list = Cameras().enabled;
    list.erase(std::remove(list.begin(), list.end(), Ref<Camera>(this)), list.end());
}

std::vector<Ref<Camera>> Camera::allCameras() {
    std::vector<Ref<Camera>> cameras;
    for (const Ref<Camera>& c : Cameras().enabled)
        if (c && c->isActiveAndEnabled()) cameras.push_back(c);
    // The sort must be stable, or cameras of equal depth could lose the order in which they were
    // enabled.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Ref<Camera>& a, const Ref<Camera>& b) { return a->depth < b->depth; });
    return cameras;
}

int Camera::AddPreRenderListener(RenderListener listener) {
    return Cameras().pre_render.Add(std::move(listener));
}
void Camera::RemovePreRenderListener(int id) {
    Cameras().pre_render.Remove(id);
}
int Camera::AddPostRenderListener(RenderListener listener) {
    return Cameras().post_render.Add(std::move(listener));
}
void Camera::RemovePostRenderListener(int id) {
    Cameras().post_render.Remove(id);
}

void Camera::RenderAll() {
    auto& s = Cameras();
    // Without listeners the cameras need not be copied and sorted.
    if (s.pre_render.empty() && s.post_render.empty()) return;
    // Walking a copy lets listeners enable or disable cameras without upsetting the loop. A camera
    // enabled meanwhile waits for the next call.
    for (const Ref<Camera>& camera : allCameras()) {
        // A listener may disable or destroy a camera: the ones after it still render, it does not.
        if (!camera || !camera->isActiveAndEnabled()) continue;
        const auto subject = [&] { return "a pre-render listener of " + DescribeComponent(*camera); };
        s.pre_render.Tell(subject, *camera);
        if (!camera || !camera->isActiveAndEnabled()) continue;
        s.post_render.Tell([&] { return "a post-render listener of " + DescribeComponent(*camera); },
                           *camera);
    }
}

Rect Camera::pixelRect() const {
    const auto w = static_cast<float>(Screen::width());
    const auto h = static_cast<float>(Screen::height());
    return {viewportPosition.x * w, viewportPosition.y * h, viewportSize.x * w, viewportSize.y * h};
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    return r.width == 0 || r.height == 0 ? 1.0f : r.width / r.height;
}

Vector3 Camera::Position() const {
    const Transform* t = transform();
    return t ? t->position() : Vector3{};
}

Quaternion Camera::Rotation() const {
    const Transform* t = transform();
    return t ? t->rotation() : Quaternion{};
}

Vector2 Camera::HalfExtent() const {
    // The tangent of half the angle is the half height at distance 1. For 60 degrees that is about
    // 0.577, and a 16:9 viewport makes the half width about 1.026.
    const float half_h =
        orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * std::numbers::pi_v<float> / 180.0f);
    return {half_h * aspect(), half_h};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    const Vector2 v = ToView(screen, pixelRect());
    const Vector2 half = HalfExtent();
    const Quaternion rot = Rotation();
    const Vector3 pos = Position();
    if (orthographic) {
        // Orthographic rays differ in where they start, not in direction, so the view offset goes
        // into the origin.
        const Vector3 local{v.x * half.x, v.y * half.y, nearClipPlane};
        return {pos + rot * local, Normalized(rot * Vector3{0, 0, 1})};
    }
    const Vector3 dir{v.x * half.x, v.y * half.y, 1};
    // The origin uses dir before it is normalized: its z is 1, so scaling by nearClipPlane lands
    // exactly on the near plane. A unit vector would fall short of it away from the centre.
    return {pos + rot * (dir * nearClipPlane), Normalized(rot * dir)};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    // The position is taken off before the rotation is undone, the reverse of the order used to go
    // from camera to world.
    const Vector3 local = Rotation().Inverse() * (world - Position());
    const Vector2 half = HalfExtent();
    float vx = 0, vy = 0;
    if (orthographic) {
        vx = half.x == 0 ? 0.0f : local.x / half.x;
        vy = half.y == 0 ? 0.0f : local.y / half.y;
    } else if (local.z != 0 && half.x != 0 && half.y != 0) {
        // Dividing by a negative z mirrors points behind the camera through the viewport centre,
        // so they can land on valid pixels. Callers must check the sign of the returned z.
        vx = local.x / (local.z * half.x);
        vy = local.y / (local.z * half.y);
    }
    const Rect r = pixelRect();
    // Undoes ToView: vx = 0.5 in a viewport 800 pixels wide at x = 0 gives 1.5 * 0.5 * 800 = 600.
    return {r.x + (vx + 1) * 0.5f * r.width, r.y + (vy + 1) * 0.5f * r.height, local.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Vector2 v = ToView(screen, pixelRect());
    const Vector2 half = HalfExtent();
    // A perspective half extent holds at distance 1, so the offset grows with depth. At screen.z =
    // 0 every pixel gives the camera's own position.
    const float scale = orthographic ? 1.0f : screen.z;
    const Vector3 local{v.x * half.x * scale, v.y * half.y * scale, screen.z};
    return Position() + Rotation() * local;
}

}  // namespace hollin::engine
