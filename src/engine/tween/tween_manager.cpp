/*
 * Keeps the process-wide list of tweens and steps the playing ones from a frame hook. Add appends
 * to the list and installs the hook if there is none, Update walks the list, and Compact erases
 * what was killed or nested. Erasure waits until no pass is running, so the entries Update has yet
 * to reach keep their indexes while callbacks add or kill tweens.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>

#include "engine/base/process_local.h"
#include "engine/base/time.h"
#include "engine/scene/component.h"
#include "engine/scene/frame_hooks.h"
#include "engine/scene/isolated_call.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"

namespace hollin::engine::tween {

namespace {

struct DriverState {
    std::vector<Ref<Tween>> tweens;
    float time_scale = 1;
    bool dirty = false;
    int passes = 0;  // passes running over `tweens`, which must not shrink meanwhile
    // Id of the frame hook; 0 means none is installed, which Add and Reset test.
    int hook = 0;
};

DriverState& D() {
    static ProcessLocal<DriverState> state{ProcessState::Stage::Engine,
                                           [](DriverState&) { Tweens::Reset(); }};
    return *state;
}

const SceneObject* SceneObjectOf(const Object* o) {
    if (!o) return nullptr;
    if (const auto* c = dynamic_cast<const Component*>(o)) return c->gameObject();
    return dynamic_cast<const SceneObject*>(o);
}

/// Drops killed and nested tweens once no pass is running over the list.
void Compact() {
    auto& d = D();
    // Erasing during a pass would shift entries under Update's index, so dirty stays set for the
    // Compact that follows the pass.
    if (!d.dirty || d.passes > 0) return;
    d.dirty = false;
    std::erase_if(d.tweens, [](const Ref<Tween>& t) { return !t.raw()->IsActive() || t.raw()->IsNested(); });
}

// A killed tween can stay listed until Compact runs, so counts and ForEach filter with this.
bool Live(const Tween& t) {
    return t.IsActive() && !t.IsNested();
}

}  // namespace

void Tweens::Add(const Ref<Tween>& tween) {
    auto& d = D();
    d.tweens.push_back(tween);
    if (d.hook == 0)
        d.hook = FrameHooks::Add([] { Update(Time::deltaTime(), Time::unscaledDeltaTime()); }, "tweens");
}

void Tweens::Update(float scaled_delta, float unscaled_delta) {
    auto& d = D();
    // Tweens added by callbacks join the list behind this pass's end; none leaves it during the pass.
    const std::size_t n = d.tweens.size();
    ++d.passes;
    for (std::size_t i = 0; i < n; ++i) {
        Tween* t = d.tweens[i].raw();
        // Read at each tween's turn, so what an earlier callback changed counts in the same pass.
        if (!t->IsPlaying() || t->IsNested()) continue;
        // The global scale applies to independent tweens too: delta 0.02 x global 0.5 x own 2
        // gives 0.02.
        const float delta =
            (t->independentUpdate() ? unscaled_delta : scaled_delta) * d.time_scale * t->timeScale();
        if (!RunIsolated(
                [t] {
                    return t->id().empty() ? std::string("a tween step")
                                           : "the step of tween '" + t->id() + "'";
                },
                [t, delta] { t->Step(delta); }))
            t->KillSilently();
    }
    // Must come before Compact, which does nothing while the count is above zero.
    --d.passes;
    Compact();
}

float Tweens::timeScale() {
    return D().time_scale;
}

void Tweens::SetTimeScale(float scale) {
    // The comparison is false for NaN as well, so that also becomes 0.
    D().time_scale = scale > 0 ? scale : 0;
}

std::size_t Tweens::ActiveCount() {
    const auto& t = D().tweens;
    return static_cast<std::size_t>(
        std::count_if(t.begin(), t.end(), [](const auto& r) { return Live(*r.raw()); }));
}

std::size_t Tweens::PlayingCount() {
    const auto& t = D().tweens;
    return static_cast<std::size_t>(std::count_if(
        t.begin(), t.end(), [](const auto& r) { return Live(*r.raw()) && r.raw()->IsPlaying(); }));
}

int Tweens::ForEach(const std::function<bool(const Tween&)>& match, const std::function<bool(Tween&)>& op) {
    // A copy: an operation's callbacks may add or kill tweens.
    const std::vector<Ref<Tween>> tweens = D().tweens;
    int changed = 0;
    // Liveness is tested again for each entry, so a tween killed by an earlier `op` is skipped.
    for (const Ref<Tween>& t : tweens)
        if (Live(*t.raw()) && match(*t.raw()) && op(*t.raw())) ++changed;
    Compact();
    return changed;
}

bool Tweens::Targets(const Tween& tween, const Object& object) {
    const Object* target = tween.target().raw();
    if (!target) return false;
    if (target == &object) return true;
    const auto* c = dynamic_cast<const Component*>(target);
    return c && c->gameObject() == &object;
}

bool Tweens::TargetsObjectOf(const Tween& tween, const Object& object) {
    const Object* target = tween.target().raw();
    if (!target) return false;
    if (target == &object) return true;
    const SceneObject* owner = SceneObjectOf(&object);
    // With components A and B on one object, a tween on A matches B here, but not in Targets.
    return owner && SceneObjectOf(target) == owner;
}

int Tweens::KillAll(bool complete) {
    return ForEach([](const Tween&) { return true; }, [complete](Tween& t) { return t.Kill(complete); });
}

void Tweens::MarkDirty() {
    D().dirty = true;
}

void Tweens::Reset() {
    auto& d = D();
    if (d.hook != 0) FrameHooks::Remove(d.hook);
    // Moved to a local so the tweens stay referenced while they are killed, after the driver's
    // state is back to its defaults.
    std::vector<Ref<Tween>> tweens = std::move(d.tweens);
    d = DriverState{};
    for (const Ref<Tween>& t : tweens) t.raw()->KillSilently();
    d.dirty = false;
}

}  // namespace hollin::engine::tween
