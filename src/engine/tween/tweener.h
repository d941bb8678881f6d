#pragma once
// Tweeners: tweens of one value, read and written through a getter and a setter.
//
// The value types are float, Vector2, Vector3, Color (each component moves on its own) and
// Quaternion (spherical interpolation, the short way round). When the tweener first moves it reads
// the start value; the end value is the one given or, when relative, the start plus it (times it, for
// a rotation). From() turns the tweener round at once: the target jumps to the given value and tweens
// back to the value it had. Incremental loops add the change once per loop done (rotations restart).
// The setter runs only while the target lives. Main thread only.

#include <cmath>
#include <functional>
#include <stdexcept>
#include <utility>

#include "engine/base/math.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"

namespace hollin::engine::tween {

/// The interpolation of each value type: `a + (b - a) * t` (t may leave 0..1).
inline float Interpolate(float a, float b, double t) {
    return static_cast<float>(a + (b - a) * t);
}
inline Vector2 Interpolate(Vector2 a, Vector2 b, double t) {
    return {Interpolate(a.x, b.x, t), Interpolate(a.y, b.y, t)};
}
inline Vector3 Interpolate(Vector3 a, Vector3 b, double t) {
    return {Interpolate(a.x, b.x, t), Interpolate(a.y, b.y, t), Interpolate(a.z, b.z, t)};
}
inline Color Interpolate(Color a, Color b, double t) {
    return {Interpolate(a.r, b.r, t), Interpolate(a.g, b.g, t), Interpolate(a.b, b.b, t),
            Interpolate(a.a, b.a, t)};
}
/// Spherical, along the shorter arc.
Quaternion Interpolate(Quaternion a, Quaternion b, double t);

inline float Offset(float start, float by) {
    return start + by;
}
inline Vector2 Offset(Vector2 start, Vector2 by) {
    return start + by;
}
inline Vector3 Offset(Vector3 start, Vector3 by) {
    return start + by;
}
inline Color Offset(Color start, Color by) {
    return {start.r + by.r, start.g + by.g, start.b + by.b, start.a + by.a};
}
inline Quaternion Offset(Quaternion start, Quaternion by) {
    return by * start;
}

/// The base of every tweener, whatever its value type: From() and the duration.
class Tweener : public Tween {
  public:
    /// Goes from the given value (the current one plus it, when `relative`) back to the current value.
    /// Throws std::logic_error once the tweener has moved.
    virtual Tweener& From(bool relative = false) = 0;

  protected:
    explicit Tweener(double duration) : Tween(duration) {}
};

template <class V>
class ValueTweener final : public Tweener {
  public:
    using Getter = std::function<V()>;
    using Setter = std::function<void(const V&)>;

    /// Use To(); public for MakeRef.
    ValueTweener(Getter getter, Setter setter, V end, double duration)
        : Tweener(duration), getter_(std::move(getter)), setter_(std::move(setter)), given_(end) {}

    ValueTweener& From(bool relative = false) override {
        if (HasStarted() || from_) throw std::logic_error("From: the tween has started already");
        from_ = true;
        end_ = getter_();
        start_ = relative ? Offset(end_, given_) : given_;
        if (TargetAlive()) setter_(start_);
        return *this;
    }

    const V& startValue() const { return start_; }
    const V& endValue() const { return HasStarted() || from_ ? end_ : given_; }

  private:
    void Startup() override {
        if (from_) return;
        start_ = getter_();
        end_ = relative() ? Offset(start_, given_) : given_;
    }
    void Render(int loop, double share, bool) override {
        if (TargetAlive()) setter_(Interpolate(start_, end_, loop + share));
    }

    Getter getter_;
    Setter setter_;
    V given_;
    V start_{}, end_{};
    bool from_ = false;
};

template <>
inline void ValueTweener<Quaternion>::Render(int, double share, bool) {
    if (TargetAlive()) setter_(Interpolate(start_, end_, share));
}

/// A tweener of any value, handed to the driver: plays at once, first moving on the next frame.
template <class V>
Ref<ValueTweener<V>> To(typename ValueTweener<V>::Getter getter, typename ValueTweener<V>::Setter setter,
                        V end, float duration) {
    if (!getter || !setter) throw std::invalid_argument("a tween needs a getter and a setter");
    auto t = MakeRef<ValueTweener<V>>(std::move(getter), std::move(setter), end,
                                      std::isfinite(duration) && duration > 0 ? duration : 0.0);
    Tweens::Add(t);
    return t;
}

}  // namespace hollin::engine::tween
