// 10,000 running tweens advanced by one frame of the tween driver, against the least that work can be:
// a plain loop over arrays that advances the same clocks and computes the same eased values. Both run
// on the same tweens (curves, durations, ranges); before timing, each is checked to give the values
// of the other after the same frames.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/process_state.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweener.h"

namespace {

using namespace hollin::engine;
using namespace hollin::engine::tween;

constexpr int kTweens = 10000;
constexpr float kFrame = 1.0f / 60;
constexpr Ease kEases[] = {Ease::Linear,  Ease::OutQuad,   Ease::InOutCubic, Ease::OutSine,
                           Ease::OutBack, Ease::OutBounce, Ease::InOutExpo,  Ease::OutElastic};

/// What each tween does: the same for both sides.
struct Plan {
    std::vector<Ease> ease;
    std::vector<double> duration;
    std::vector<float> from, to;
};

Plan MakePlan() {
    Plan p;
    for (int i = 0; i < kTweens; ++i) {
        p.ease.push_back(kEases[i % std::size(kEases)]);
        p.duration.push_back(0.5 + (i % 17) * 0.25);  // 0.5 to 4.5 s, looping
        p.from.push_back(static_cast<float>(i % 13));
        p.to.push_back(static_cast<float>(100 + i % 29));
    }
    return p;
}

/// The driver with one looping tween per plan entry, each writing its value into `values`.
struct DriverSide {
    std::vector<float> values;
    explicit DriverSide(const Plan& p) : values(kTweens) {
        ProcessState::ResetAll();
        for (int i = 0; i < kTweens; ++i) {
            values[i] = p.from[i];
            float* v = &values[i];
            To<float>([v] { return *v; }, [v](float x) { *v = x; }, p.to[i],
                      static_cast<float>(p.duration[i]))
                ->SetEase(p.ease[i])
                .SetLoops(-1);
        }
    }
    ~DriverSide() { ProcessState::ResetAll(); }  // the tweens write into `values`
    DriverSide(const DriverSide&) = delete;
    DriverSide& operator=(const DriverSide&) = delete;
    void Frame() { Tweens::Update(kFrame, kFrame); }
    bool Running() const { return Tweens::PlayingCount() == static_cast<size_t>(kTweens); }
};

/// The same clocks and curves in plain arrays.
struct PlainSide {
    const Plan& plan;
    std::vector<double> elapsed;
    std::vector<float> values;
    explicit PlainSide(const Plan& p) : plan(p), elapsed(kTweens, 0), values(p.from) {}
    void Frame() {
        for (int i = 0; i < kTweens; ++i) {
            const double d = plan.duration[i];
            elapsed[i] += kFrame;
            const double position = elapsed[i] - std::floor(elapsed[i] / d) * d;
            const float share = Evaluate(plan.ease[i], static_cast<float>(position / d));
            values[i] =
                static_cast<float>(plan.from[i] + (plan.to[i] - plan.from[i]) * static_cast<double>(share));
        }
    }
    bool Running() const { return true; }
};

/// Whether both sides give the same values over the first frames (a second and a bit: loops wrap).
bool SidesAgree(const Plan& plan) {
    DriverSide driver(plan);
    PlainSide plain(plan);
    for (int f = 0; f < 70; ++f) {
        driver.Frame();
        plain.Frame();
        for (int i = 0; i < kTweens; ++i)
            if (std::fabs(driver.values[i] - plain.values[i]) > 1e-3f) return false;
    }
    return true;
}

/// Times one side's frames, after checking that the two sides agree.
template <class Side>
void RunFrames(benchmark::State& state) {
    const Plan plan = MakePlan();
    if (!SidesAgree(plan)) {
        state.SkipWithError("the tween driver and the plain loop disagree");
        return;
    }
    Side side(plan);
    for (auto _ : state) {
        side.Frame();
        benchmark::DoNotOptimize(side.values.data());
        benchmark::ClobberMemory();
    }
    if (!side.Running()) state.SkipWithError("tweens stopped playing");
    state.SetItemsProcessed(state.iterations() * kTweens);
}

void BM_TweenDriverFrame(benchmark::State& state) {
    RunFrames<DriverSide>(state);
}
BENCHMARK(BM_TweenDriverFrame)->Unit(benchmark::kMicrosecond);

void BM_PlainEasedLoopFrame(benchmark::State& state) {
    RunFrames<PlainSide>(state);
}
BENCHMARK(BM_PlainEasedLoopFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
