#pragma once
// Cameras: a point of view in the scene and the mapping between it, the screen and the world.
//
// A camera looks along its object's forward axis (local +z) with local +y up and local +x to the right
// of the screen; the object's position and rotation place it, its scale is ignored. It draws into a
// viewport: a rectangle of the screen in fractions of the screen size (the whole screen by default),
// whose pixel form is pixelRect(). Screen points are pixels from the screen's bottom-left corner; their
// z is the distance in front of the camera, along its forward axis, in world units.
//
// A perspective camera has a vertical field of view; an orthographic one shows orthographicSize world
// units above and below the view centre. The width follows from the viewport's aspect ratio.
// Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace hollin::engine {

/// A half line: from `origin` along `direction` (a unit vector when a camera or Physics made it).
/// What a camera fills its viewport with before drawing (kept; headless, nothing is drawn).
enum class CameraClearFlags : std::int32_t { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }

    // Scripts receive a ray as a table of these fields.
    static constexpr auto kFieldRecord =
        std::make_tuple(std::pair{"origin", &Ray::origin}, std::pair{"direction", &Ray::direction});
};

class Camera : public Component {
  public:
    std::string TypeName() const override { return "Camera"; }

    // Settings, read by the component type registry under these names.
    bool orthographic = false;
    /// Vertical, in degrees.
    float fieldOfView = 60;
    /// Half the view height in world units (orthographic).
    float orthographicSize = 5;
    /// Distance from the camera to the plane where rays start.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    /// The viewport's lower-left corner and size, in fractions of the screen.
    Vector2 viewportPosition{0, 0};
    Vector2 viewportSize{1, 1};
    // Drawing settings, kept for scripts and documents.
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0};
    /// Cameras draw in increasing depth.
    float depth = 0;
    std::int64_t cullingMask = -1;

    /// The viewport in screen pixels.
    Rect pixelRect() const;
    /// Viewport width over height; 1 for an empty viewport.
    float aspect() const;

    /// The ray from the camera through a screen point (its z is ignored). A perspective ray starts on the
    /// near plane and points away from the camera's position; an orthographic ray starts on the near plane
    /// and points along the forward axis. An empty viewport casts every ray through its centre.
    Ray ScreenPointToRay(Vector3 screen) const;
    /// The screen point of a world point; z is the point's distance in front of the camera (negative
    /// behind it). A point in the camera's own plane (z = 0) of a perspective camera has no projection
    /// and maps to the viewport centre.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// The world point at the screen point's pixel, screen.z in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;

    /// Enabled cameras on active objects, by increasing depth (equal depths in the order enabled).
    static std::vector<Ref<Camera>> allCameras();

    /// Listeners told of each camera's rendering: once a frame, after the late updates, for each camera
    /// of allCameras in order, pre-render then post-render (headless, nothing is drawn between them).
    using RenderListener = std::function<void(Camera&)>;
    static int AddPreRenderListener(RenderListener listener);
    static void RemovePreRenderListener(int id);
    static int AddPostRenderListener(RenderListener listener);
    static void RemovePostRenderListener(int id);
    /// The frame loop's render step.
    static void RenderAll();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    /// The camera's position and rotation in the world (the origin and no rotation when detached).
    Vector3 Position() const;
    Quaternion Rotation() const;
    /// Half the view width and height at distance 1 (perspective) or in world units (orthographic).
    Vector2 HalfExtent() const;
};

}  // namespace hollin::engine
