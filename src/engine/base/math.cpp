#include "engine/base/math.h"

#include <numbers>

namespace hollin::engine {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

float NormalizeDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    // Values within rounding of a full turn read as zero.
    if (d > 359.9995f) d = 0;
    return d;
}
}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const float len = axis.Magnitude();
    if (len == 0) return {};
    const float half = degrees * kDegToRad * 0.5f;
    const float s = std::sin(half) / len;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(Vector3 e) {
    // Rotation about Z first, then X, then Y: q = qy * qx * qz.
    return AngleAxis(e.y, {0, 1, 0}) * AngleAxis(e.x, {1, 0, 0}) * AngleAxis(e.z, {0, 0, 1});
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): extract the ZXY angles from the rotation matrix.
    const float sinX = 2.0f * (w * x - y * z);
    Vector3 e;
    if (std::fabs(sinX) >= 0.99999f) {
        e.x = std::copysign(90.0f, sinX);
        e.y = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRadToDeg;
        e.z = 0;
    } else {
        e.x = std::asin(sinX) * kRadToDeg;
        e.y = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRadToDeg;
        e.z = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRadToDeg;
    }
    return {NormalizeDegrees(e.x), NormalizeDegrees(e.y), NormalizeDegrees(e.z)};
}

Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(Quaternion q, Vector3 v) {
    // v' = v + 2w(u x v) + 2u x (u x v), with u the vector part.
    const Vector3 u{q.x, q.y, q.z};
    auto cross = [](Vector3 a, Vector3 b) {
        return Vector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    const Vector3 t = cross(u, v) * 2.0f;
    return v + t * q.w + cross(u, t);
}

}  // namespace hollin::engine
