/*
 * Plain value types whose simple arithmetic is inline and component-wise, while the quaternion's
 * trigonometry and products live in math.cpp. A Quaternion multiplies either another rotation, the
 * right-hand one applying first, or a Vector3, which it turns. Equality compares floats exactly,
 * so results that differ only by rounding are unequal.
 */
#pragma once
// Small value types for positions, rotations, sizes and colours. Floats throughout, as scripts see them.

#include <cmath>

namespace hollin::engine {

struct Vector2 {
    float x = 0, y = 0;
    friend Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    friend Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    friend bool operator==(Vector2 a, Vector2 b) = default;
    float Magnitude() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    friend bool operator==(Vector3 a, Vector3 b) = default;
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
};

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    friend bool operator==(Color a, Color b) = default;
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    // The low edges are inside and the high edges outside, so of two rectangles sharing an edge
    // only one claims a point on it: with x 0 and width 10, 0 is in and 10 is out. A zero or
    // negative size contains nothing.
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    friend bool operator==(Rect a, Rect b) = default;
};

/// Unit quaternion. Euler angles are degrees applied Z, then X, then Y (roll, pitch, yaw).
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    static Quaternion Identity() { return {}; }
    // The axis need not have unit length; a zero axis gives the identity.
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    static Quaternion Euler(Vector3 degrees);
    Vector3 EulerAngles() const;
    // This is the conjugate, which equals the inverse only at unit length.
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    friend Quaternion operator*(Quaternion a, Quaternion b);
    friend Vector3 operator*(Quaternion q, Vector3 v);
    friend bool operator==(Quaternion a, Quaternion b) = default;
};

}  // namespace hollin::engine
