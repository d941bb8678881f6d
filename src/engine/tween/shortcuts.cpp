/*
 * Builds tweeners that read and write one property of a component. Each public function supplies a
 * getter, a setter and an end value to Targeted, which binds them to the component and sets it as
 * the tween's target; the rotations go through Turn first, which picks the value type to
 * interpolate.
 */
#include "engine/tween/shortcuts.h"

#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace hollin::engine::tween {

namespace {

/// A tweener that reads and writes through `target`, which it targets.
template <class V, class T, class Get, class Set>
Ref<Tweener> Targeted(T& target, V end, float duration, Get get, Set set) {
    // Both lambdas hold a plain reference, valid only while the component lives; the target set
    // below is what lets Tween::Step notice its destruction and kill the tween.
    Ref<ValueTweener<V>> t = To<V>([&target, get] { return get(target); },
                                   [&target, set](const V& v) { set(target, v); }, end, duration);
    t->SetTarget(Ref<Object>(&target));
    return t;
}

// Fast interpolates quaternions, and an end of 360 degrees is the same orientation as 0, so from 0
// nothing would turn. FastBeyond360 interpolates the angles as plain numbers: from 0 to 360, half
// the change shows 180. `local` is captured by value because the lambdas outlive this call.
Ref<Tweener> Turn(Transform& target, Vector3 end, float duration, RotateMode mode, bool local) {
    if (mode == RotateMode::FastBeyond360)
        return Targeted<Vector3>(
            target, end, duration,
            [local](Transform& t) { return local ? t.localEulerAngles() : t.eulerAngles(); },
            [local](Transform& t, Vector3 e) { local ? t.SetLocalEulerAngles(e) : t.SetEulerAngles(e); });
    return Targeted<Quaternion>(
        target, Quaternion::Euler(end), duration,
        [local](Transform& t) { return local ? t.localRotation() : t.rotation(); },
        [local](Transform& t, Quaternion q) { local ? t.SetLocalRotation(q) : t.SetRotation(q); });
}

}  // namespace

// The setter writes the world position, so the end stays put even if the parent moves meanwhile;
// LocalMove is carried along with the parent.
Ref<Tweener> Move(Transform& target, Vector3 end, float duration) {
    return Targeted<Vector3>(
        target, end, duration, [](Transform& t) { return t.position(); },
        [](Transform& t, Vector3 v) { t.SetPosition(v); });
}

Ref<Tweener> LocalMove(Transform& target, Vector3 end, float duration) {
    return Targeted<Vector3>(
        target, end, duration, [](Transform& t) { return t.localPosition(); },
        [](Transform& t, Vector3 v) { t.SetLocalPosition(v); });
}

Ref<Tweener> Rotate(Transform& target, Vector3 end, float duration, RotateMode mode) {
    return Turn(target, end, duration, mode, false);
}

Ref<Tweener> LocalRotate(Transform& target, Vector3 end, float duration, RotateMode mode) {
    return Turn(target, end, duration, mode, true);
}

Ref<Tweener> Scale(Transform& target, Vector3 end, float duration) {
    return Targeted<Vector3>(
        target, end, duration, [](Transform& t) { return t.localScale(); },
        [](Transform& t, Vector3 v) { t.SetLocalScale(v); });
}

Ref<Tweener> AnchorPos(RectTransform& target, Vector2 end, float duration) {
    return Targeted<Vector2>(
        target, end, duration, [](RectTransform& t) { return t.anchoredPosition(); },
        [](RectTransform& t, Vector2 v) { t.SetAnchoredPosition(v); });
}

Ref<Tweener> Fade(ui::CanvasGroup& target, float end, float duration) {
    return Targeted<float>(
        target, end, duration, [](ui::CanvasGroup& g) { return g.alpha; },
        [](ui::CanvasGroup& g, float a) { g.alpha = a; });
}

Ref<Tweener> Fade(ui::Graphic& target, float end, float duration) {
    return Targeted<float>(
        target, end, duration, [](ui::Graphic& g) { return g.color.a; },
        [](ui::Graphic& g, float a) { g.color.a = a; });
}

// Writes the alpha together with the rest of the colour, so a Fade on the same graphic is
// overwritten whenever this tween renders after it.
Ref<Tweener> ColorTo(ui::Graphic& target, Color end, float duration) {
    return Targeted<Color>(
        target, end, duration, [](ui::Graphic& g) { return g.color; },
        [](ui::Graphic& g, Color c) { g.color = c; });
}

}  // namespace hollin::engine::tween
