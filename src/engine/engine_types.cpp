/*
 * Describes the camera and the box and sphere colliders to the type registry, then hands over to
 * two functions that register further types. Each chain names a component, ties field names to
 * members and ends with Register().
 */
#include "engine/engine_types.h"

#include "engine/camera.h"
#include "engine/component_types.h"
#include "engine/more_component_types.h"
#include "engine/physics.h"
#include "engine/renderer.h"

namespace hollin::engine {

void RegisterEngineTypes() {
    // The strings are independent of the C++ names, so renaming a member does not by itself rename
    // its registered field.
    DefineComponent<Camera>("Camera")
        .Field("orthographic", &Camera::orthographic)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("viewportPosition", &Camera::viewportPosition)
        .Field("viewportSize", &Camera::viewportSize)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask)
        .Register();
    // Vector3 is spelled out for center, so the field type is not left to deduction from the
    // member pointer.
    DefineComponent<BoxCollider>("BoxCollider")
        .Field<Vector3>("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size)
        .Register();
    DefineComponent<SphereCollider>("SphereCollider")
        .Field<Vector3>("center", &SphereCollider::center)
        .Field("radius", &SphereCollider::radius)
        .Register();
    RegisterRendererTypes();
    RegisterMoreComponentTypes();
}

}  // namespace hollin::engine
