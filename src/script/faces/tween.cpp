/*
 * Exposes the tween engine to scripts through the class registry. RegisterTweenFaces is the entry
 * point: it binds the tween, sequence and parameter classes, then the static Tweens class that
 * starts and finds tweens, then the constants scripts pass as options, and last the controls added
 * to components. The bindings are thin lambdas that fill in defaults for omitted arguments, check
 * enum values and null targets, and pass the call on to the engine. Bad input is turned into a
 * script error through binding::Raise before the engine sees it. Setters return a reference to the
 * object they changed, so scripts can chain calls.
 */
#include "script/faces/faces.h"

#include <optional>
#include <string>

#include "binding/binding.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "engine/tween/component_controls.h"
#include "engine/tween/sequence.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tween_params.h"
#include "engine/tween/tweener.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "script/util/script_callback.h"
#include "script/util/script_errors.h"

namespace hollin::script {

namespace {

using binding::ClassBuilder;
using binding::ClassRegistry;
using binding::FunctionRef;
using engine::Color;
using engine::Component;
using engine::Object;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;
using namespace engine::tween;

// Returns the ease unchanged or raises a script error that quotes the number. The test covers only
// the two ends, so it relies on the values from kFirstEase to kLastEase having no gaps, the same
// range that RegisterEnumerations publishes.
Ease CheckEase(Ease e) {
    if (e < kFirstEase || e > kLastEase)
        binding::Raise("unknown ease " + std::to_string(static_cast<int>(e)));
    return e;
}

// Relies on Restart being the lowest loop type and Incremental the highest. A type added outside
// those two would be rejected here until the bounds move with it.
LoopType CheckLoopType(LoopType t) {
    if (t < LoopType::Restart || t > LoopType::Incremental)
        binding::Raise("unknown loop type " + std::to_string(static_cast<int>(t)));
    return t;
}

// Accepts the values from Fast to FastBeyond360 inclusive; a mode added beyond them needs a new
// bound here and a constant in RegisterEnumerations.
RotateMode CheckRotateMode(RotateMode m) {
    if (m < RotateMode::Fast || m > RotateMode::FastBeyond360)
        binding::Raise("unknown rotate mode " + std::to_string(static_cast<int>(m)));
    return m;
}

// Turns a pointer argument into a reference, so the engine shortcuts never receive a null target.
// The word in `what` completes the message: "canvas group" gives "Tweens: no canvas group to
// tween". The dereference depends on Raise leaving by an exception.
template <class T>
T& Require(T* target, const char* what) {
    if (!target) binding::Raise(std::string("Tweens: no ") + what + " to tween");
    return *target;
}

/// The chainable setters and the callbacks, for tweens and for parameter sets alike. Callbacks are
/// script functions (or what Util.GenTweenCallback made); nil removes one.
template <class T>
void AddSettings(ClassBuilder<T>& b) {
    using Self = Ref<T>;
    // The same list is instantiated for Tween and TweenParams, so both must offer every setter
    // named here. A setter added to the list has to exist on both types or the file won't compile.
    b.Method("SetEase",
             [](T& x, Ease e, std::optional<float> shape, std::optional<float> period) {
                 // The ease is checked while the arguments are evaluated, so a bad value raises
                 // before the tween or parameter set is touched. An omitted shape becomes
                 // kDefaultShape and an omitted period becomes 0.
                 x.SetEase(CheckEase(e), shape.value_or(kDefaultShape), period.value_or(0));
                 return Self(&x);
             })
        .Method("SetLoops",
                [](T& x, int loops, std::optional<LoopType> type) {
                    // Only the type is checked; the count goes to the engine as given. SetLoops(3)
                    // without a type is the same as SetLoops(3, LoopType.Restart).
                    x.SetLoops(loops, CheckLoopType(type.value_or(LoopType::Restart)));
                    return Self(&x);
                })
        .Method("SetDelay", [](T& x, float s) { return Self(&x.SetDelay(s)); })
        .Method("SetId", [](T& x, const std::string& id) { return Self(&x.SetId(id)); })
        .Method("SetTarget", [](T& x, const Ref<Object>& target) { return Self(&x.SetTarget(target)); })
        .Method("SetUpdate", [](T& x, bool independent) { return Self(&x.SetUpdate(independent)); })
        .Method("SetAutoKill",
                [](T& x, std::optional<bool> on) { return Self(&x.SetAutoKill(on.value_or(true))); })
        .Method("SetTimeScale", [](T& x, float scale) { return Self(&x.SetTimeScale(scale)); })
        .Method("SetRelative",
                [](T& x, std::optional<bool> on) { return Self(&x.SetRelative(on.value_or(true))); })
        .Method("OnStart",
                [](T& x, const FunctionRef& f) { return Self(&x.OnStart(ReportingCallback<>(f))); })
        .Method("OnPlay", [](T& x, const FunctionRef& f) { return Self(&x.OnPlay(ReportingCallback<>(f))); })
        .Method("OnPause",
                [](T& x, const FunctionRef& f) { return Self(&x.OnPause(ReportingCallback<>(f))); })
        .Method("OnRewind",
                [](T& x, const FunctionRef& f) { return Self(&x.OnRewind(ReportingCallback<>(f))); })
        .Method("OnUpdate",
                [](T& x, const FunctionRef& f) { return Self(&x.OnUpdate(ReportingCallback<>(f))); })
        .Method("OnStepComplete",
                [](T& x, const FunctionRef& f) { return Self(&x.OnStepComplete(ReportingCallback<>(f))); })
        .Method("OnComplete",
                [](T& x, const FunctionRef& f) { return Self(&x.OnComplete(ReportingCallback<>(f))); })
        .Method("OnKill", [](T& x, const FunctionRef& f) { return Self(&x.OnKill(ReportingCallback<>(f))); });
}

// Registers Tween first, then Tweener, then the typed tweeners and Sequence, so a tween base is in
// place before the classes that name it.
void RegisterTween(ClassRegistry& r) {
    auto b = r.Class<Tween>("Tween");
    b.Base<Object>();
    // Instantiated for Tween, so a setter called on a Sequence or a Tweener returns a Ref<Tween>
    // to that same object.
    AddSettings(b);
    // Optional flags get their defaults here: Restart and Rewind include the delay, Duration and
    // Elapsed include the loops, while Goto, Complete and Kill pass false. The finders in
    // RegisterDriver and the component controls repeat these defaults where they offer the same
    // operation, so a change to one has to be made in each place.
    b.Method("SetAs",
             [](Tween& t, const TweenParams* p) {
                 if (!p) binding::Raise("Tween.SetAs: no parameters");
                 return Ref<Tween>(&t.SetAs(*p));
             })
        .Method("Play", &Tween::Play)
        .Method("Pause", &Tween::Pause)
        .Method("TogglePause", &Tween::TogglePause)
        .Method("PlayForward", &Tween::PlayForward)
        .Method("PlayBackwards", &Tween::PlayBackwards)
        .Method("Flip", &Tween::Flip)
        .Method(
            "Restart",
            [](Tween& t, std::optional<bool> includeDelay) { return t.Restart(includeDelay.value_or(true)); })
        .Method(
            "Rewind",
            [](Tween& t, std::optional<bool> includeDelay) { return t.Rewind(includeDelay.value_or(true)); })
        .Method("SmoothRewind", &Tween::SmoothRewind)
        .Method("Goto",
                [](Tween& t, float to, std::optional<bool> play) { return t.Goto(to, play.value_or(false)); })
        .Method("Complete", [](Tween& t, std::optional<bool> all) { return t.Complete(all.value_or(false)); })
        .Method("Kill",
                [](Tween& t, std::optional<bool> complete) { return t.Kill(complete.value_or(false)); })
        .Method("IsActive", &Tween::IsActive)
        .Method("IsPlaying", &Tween::IsPlaying)
        .Method("IsComplete", &Tween::IsComplete)
        .Method("IsBackwards", &Tween::IsBackwards)
        .Method("Duration",
                [](const Tween& t, std::optional<bool> loops) { return t.Duration(loops.value_or(true)); })
        .Method("Elapsed",
                [](const Tween& t, std::optional<bool> loops) { return t.Elapsed(loops.value_or(true)); })
        .Method("CompletedLoops", &Tween::CompletedLoops)
        .Property("loops", [](const Tween& t) { return t.loops(); })
        .Property("loopType", [](const Tween& t) { return t.loopType(); })
        .Property("ease", [](const Tween& t) { return t.ease(); })
        .Property("delay", [](const Tween& t) { return t.delay(); })
        .Property("id", [](const Tween& t) { return t.id(); })
        .Property("target", [](const Tween& t) { return t.target(); })
        .Property(
            "timeScale", [](const Tween& t) { return t.timeScale(); },
            [](Tween& t, float scale) { t.SetTimeScale(scale); });

    // An omitted flag means false, so From is not relative unless the script asks for it.
    r.Class<Tweener>("Tweener").Base<Tween>().Method("From", [](Tweener& t, std::optional<bool> relative) {
        return Ref<Tweener>(&t.From(relative.value_or(false)));
    });
    // One class per value type, so that every tweener reaches scripts as a Tweener.
    r.Class<ValueTweener<float>>("FloatTweener").Base<Tweener>();
    r.Class<ValueTweener<Vector2>>("Vector2Tweener").Base<Tweener>();
    r.Class<ValueTweener<Vector3>>("Vector3Tweener").Base<Tweener>();
    r.Class<ValueTweener<Color>>("ColorTweener").Base<Tweener>();
    // The only value type in this group without a matching Tweens.To overload.
    r.Class<ValueTweener<engine::Quaternion>>("RotationTweener").Base<Tweener>();

    // No constructor is bound; scripts obtain a sequence from Tweens.Sequence. Each builder method
    // returns the sequence itself, not the tween that was passed in, so further steps can be
    // chained.
    r.Class<Sequence>("Sequence")
        .Base<Tween>()
        .Method("Append", [](Sequence& s, const Ref<Tween>& t) { return Ref<Sequence>(&s.Append(t)); })
        .Method("Prepend", [](Sequence& s, const Ref<Tween>& t) { return Ref<Sequence>(&s.Prepend(t)); })
        .Method("Join", [](Sequence& s, const Ref<Tween>& t) { return Ref<Sequence>(&s.Join(t)); })
        .Method("Insert",
                [](Sequence& s, float at, const Ref<Tween>& t) { return Ref<Sequence>(&s.Insert(at, t)); })
        .Method("AppendInterval",
                [](Sequence& s, float seconds) { return Ref<Sequence>(&s.AppendInterval(seconds)); })
        .Method("PrependInterval",
                [](Sequence& s, float seconds) { return Ref<Sequence>(&s.PrependInterval(seconds)); })
        .Method("AppendCallback",
                [](Sequence& s, const FunctionRef& f) {
                    return Ref<Sequence>(&s.AppendCallback(ReportingCallback<>(f)));
                })
        .Method("PrependCallback",
                [](Sequence& s, const FunctionRef& f) {
                    return Ref<Sequence>(&s.PrependCallback(ReportingCallback<>(f)));
                })
        .Method("InsertCallback", [](Sequence& s, float at, const FunctionRef& f) {
            return Ref<Sequence>(&s.InsertCallback(at, ReportingCallback<>(f)));
        });

    // Scripts can construct this class directly, fill it with the same setters a tween has, and
    // apply it with Tween.SetAs.
    auto p = r.Class<TweenParams>("TweenParams");
    p.Base<Object>().Constructor(binding::Make<TweenParams>());
    AddSettings(p);
    // Returns the emptied set, so it can be refilled in the same chain.
    p.Method("Clear", [](TweenParams& x) {
        x.Clear();
        return Ref<TweenParams>(&x);
    });
}

/// A tweener of a script value through a script getter and setter. A getter that fails or answers
/// with another type is reported and kills the tween.
template <class V>
Ref<Tween> ScriptTo(const FunctionRef& get, const FunctionRef& set, V end, float duration) {
    // Both functions are checked before a tween exists, so the mistake surfaces at the script's
    // own call rather than when the tween first reads or writes the value.
    if (!get || !set) binding::Raise("Tweens.To: the getter and the setter must be functions");
    // Captures the function by value because the tween goes on calling it after this function has
    // returned and the `get` parameter is gone.
    auto getter = [get]() -> V {
        try {
            return binding::CallTyped<V>(get);
        } catch (const binding::ScriptError& e) {
            // Reported here while the script error is at hand, then rethrown, since there is no V
            // to return. The rethrow is also how the engine learns of the failure; swallowing it
            // would leave the tween without a start value.
            ScriptErrors::Report(e);
            throw;
        }
    };
    // The setter receives the current value as its one argument, hence ReportingCallback<V>, where
    // the event callbacks use the empty form.
    return To<V>(std::move(getter), ReportingCallback<V>(set), end, duration);
}

/// A static operation that finds tweens by id (a string) or by target (an object, or a scene object
/// with its components) and applies `op` to each; returns how many it changed.
template <class Op>
void AddFinder(ClassBuilder<void>& b, std::string_view name, Op op) {
    // Both overloads share one name, and the type of the first argument selects between them. Each
    // lambda keeps its own copy of `op`, because the registry holds them after this function
    // returns. The optional flag is handed to `op` untouched, which decides what it means and what
    // its default is.
    b.Static(
        name,
        [op](const std::string& id, std::optional<bool> flag) {
            // Compares the whole id, so "menu" does not match "menu2". The inner lambdas borrow
            // `id` and `flag`, which works because ForEach has finished with them by the time it
            // returns its count.
            return Tweens::ForEach([&id](const Tween& t) { return t.id() == id; },
                                   [&](Tween& t) { return op(t, flag); });
        },
        [op](Object* target, std::optional<bool> flag) {
            // A null target matches nothing and yields 0, unlike the tween-starting functions,
            // which raise an error through Require.
            if (!target) return 0;
            return Tweens::ForEach([target](const Tween& t) { return Tweens::Targets(t, *target); },
                                   [&](Tween& t) { return op(t, flag); });
        });
}

void RegisterDriver(ClassRegistry& r) {
    auto b = r.StaticClass("Tweens");
    // The type of the end value selects the overload, and with it the type the getter must answer
    // and the setter receives: a Vector3 end needs a getter that answers a Vector3.
    b.Static("To", &ScriptTo<Color>, &ScriptTo<Vector3>, &ScriptTo<Vector2>, &ScriptTo<float>)
        .Static("Sequence", [] { return Sequence::Create(); })
        .Static("Move", [](engine::Transform* t, Vector3 end,
                           float d) { return Move(Require(t, "transform"), end, d); })
        .Static("LocalMove", [](engine::Transform* t, Vector3 end,
                                float d) { return LocalMove(Require(t, "transform"), end, d); })
        .Static("Rotate",
                [](engine::Transform* t, Vector3 end, float d, std::optional<RotateMode> mode) {
                    // An omitted mode becomes Fast. C++ leaves the order of argument evaluation
                    // open, so if the transform is missing and the mode is also bad, either error
                    // may be the one raised.
                    return Rotate(Require(t, "transform"), end, d,
                                  CheckRotateMode(mode.value_or(RotateMode::Fast)));
                })
        .Static("LocalRotate",
                [](engine::Transform* t, Vector3 end, float d, std::optional<RotateMode> mode) {
                    return LocalRotate(Require(t, "transform"), end, d,
                                       CheckRotateMode(mode.value_or(RotateMode::Fast)));
                })
        .Static(
            "Scale",
            [](engine::Transform* t, Vector3 end, float d) { return Scale(Require(t, "transform"), end, d); },
            [](engine::Transform* t, float end, float d) {
                // A single number scales all three axes alike: 2 becomes {2, 2, 2}.
                return Scale(Require(t, "transform"), {end, end, end}, d);
            })
        .Static("AnchorPos", [](engine::RectTransform* t, Vector2 end,
                                float d) { return AnchorPos(Require(t, "rectangle transform"), end, d); })
        .Static(
            "Fade",
            [](engine::ui::CanvasGroup* g, float end, float d) {
                // The two Fade overloads differ only in the kind of target, and each names its own
                // kind in the error.
                return Fade(Require(g, "canvas group"), end, d);
            },
            [](engine::ui::Graphic* g, float end, float d) { return Fade(Require(g, "graphic"), end, d); })
        .Static("Color", [](engine::ui::Graphic* g, Color end,
                            float d) { return ColorTo(Require(g, "graphic"), end, d); })
        .Static("KillAll",
                [](std::optional<bool> complete) { return Tweens::KillAll(complete.value_or(false)); })
        .Static("PlayingCount", [] { return static_cast<double>(Tweens::PlayingCount()); })
        .Static("ActiveCount", [] { return static_cast<double>(Tweens::ActiveCount()); })
        .StaticProperty(
            "timeScale", [] { return Tweens::timeScale(); }, [](float s) { Tweens::SetTimeScale(s); });
    // The flag is `complete` and defaults to false, as in Tween.Kill. For example,
    // Tweens.Kill("menu", true) calls Kill(true) on each tween whose id is "menu".
    AddFinder(b, "Kill",
              [](Tween& t, std::optional<bool> complete) { return t.Kill(complete.value_or(false)); });
    AddFinder(b, "Complete",
              [](Tween& t, std::optional<bool> all) { return t.Complete(all.value_or(false)); });
    // Pause and Play have no option, but AddFinder always passes a flag, so these lambdas accept
    // it and ignore it.
    AddFinder(b, "Pause", [](Tween& t, std::optional<bool>) { return t.Pause(); });
    AddFinder(b, "Play", [](Tween& t, std::optional<bool>) { return t.Play(); });
    // Here the flag says whether to include the delay, and it defaults to true, as it does for
    // Rewind below.
    AddFinder(b, "Restart",
              [](Tween& t, std::optional<bool> delay) { return t.Restart(delay.value_or(true)); });
    AddFinder(b, "Rewind",
              [](Tween& t, std::optional<bool> delay) { return t.Rewind(delay.value_or(true)); });
}

void RegisterEnumerations(ClassRegistry& r) {
    auto ease = r.StaticClass("Ease");
    // Both ends are included, and names come from EaseName, so an ease added inside the range is
    // published without a change here, provided EaseName knows it. The loop runs on int because an
    // enum has no increment of its own.
    for (int e = static_cast<int>(kFirstEase); e <= static_cast<int>(kLastEase); ++e)
        ease.Constant(EaseName(static_cast<Ease>(e)), e);
    // Unlike the eases, these constants are listed by hand and must be kept in step with the
    // bounds in CheckLoopType and CheckRotateMode.
    r.StaticClass("LoopType")
        .Constant("Restart", LoopType::Restart)
        .Constant("Yoyo", LoopType::Yoyo)
        .Constant("Incremental", LoopType::Incremental);
    r.StaticClass("RotateMode")
        .Constant("Fast", RotateMode::Fast)
        .Constant("FastBeyond360", RotateMode::FastBeyond360);
}

/// The twelve controls every component class carries.
void AddComponentControls(ClassBuilder<Component>& b) {
    // Each control hands its component to the matching engine function and returns that function's
    // result. The component is taken by const reference, since it only serves to find the tweens
    // to act on.
    b.Method("TweenTogglePause", [](const Component& c) { return TogglePauseTweens(c); })
        .Method("TweenSmoothRewind", [](const Component& c) { return SmoothRewindTweens(c); })
        .Method("TweenRewind",
                [](const Component& c, std::optional<bool> delay) {
                    // The delay is included unless the script passes false, as in Tween.Rewind.
                    return RewindTweens(c, delay.value_or(true));
                })
        .Method("TweenRestart",
                [](const Component& c, std::optional<bool> delay) {
                    return RestartTweens(c, delay.value_or(true));
                })
        .Method("TweenPlayForward", [](const Component& c) { return PlayForwardTweens(c); })
        .Method("TweenPlayBackwards", [](const Component& c) { return PlayBackwardsTweens(c); })
        .Method("TweenPlay", [](const Component& c) { return PlayTweens(c); })
        .Method("TweenPause", [](const Component& c) { return PauseTweens(c); })
        .Method("TweenGoto", [](const Component& c, float to,
                                std::optional<bool> play) { return GotoTweens(c, to, play.value_or(false)); })
        .Method("TweenFlip", [](const Component& c) { return FlipTweens(c); })
        .Method("TweenKill",
                [](const Component& c, std::optional<bool> complete) {
                    // Without the flag, tweens are killed without being completed first, as in
                    // Tween.Kill.
                    return KillTweens(c, complete.value_or(false));
                })
        .Method("TweenComplete", [](const Component& c, std::optional<bool> all) {
            return CompleteTweens(c, all.value_or(false));
        });
}

}  // namespace

// Must run once per registry before scripts use any of these names.
void RegisterTweenFaces(ClassRegistry& registry) {
    RegisterTween(registry);
    RegisterDriver(registry);
    RegisterEnumerations(registry);
    // Passes the function itself instead of calling it: the registry supplies the
    // ClassBuilder<Component> that the controls are added to.
    registry.AddComponentMembers(AddComponentControls);
}

}  // namespace hollin::script
