// The frame loop updating 10,000 components, against a plain virtual-call loop over the same kind of
// objects. The loop's overhead per component is the ratio of the two.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/base/time.h"
#include "engine/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

// Outside an anonymous namespace, with two implementations, so the compiler cannot turn the
// baseline's virtual calls into direct ones: both loops then pay for one virtual call per object.
namespace bench_frame_loop {

using namespace hollin::engine;

constexpr int kComponents = 10000;

struct Ticker {
    virtual ~Ticker() = default;
    virtual void Tick() = 0;
};

class Spinner : public Component, public Ticker {
  public:
    float angle = 0;
    void Tick() override { angle += 1.5f; }

  protected:
    void Update() override { angle += 1.5f; }
};

struct OtherTicker : Ticker {
    int ticks = 0;
    void Tick() override { ++ticks; }
};
OtherTicker g_other;

std::vector<Ref<SceneObject>> MakeObjects(std::vector<Ticker*>* spinners) {
    World::Reset();
    Time::Reset();
    Time::SetFixedDeltaTime(1e9f);  // updates only: no fixed steps in the measured frames
    std::vector<Ref<SceneObject>> objects;
    for (int i = 0; i < kComponents; ++i) {
        objects.push_back(SceneObject::Create("o"));
        auto s = objects.back()->AddComponent<Spinner>();
        if (spinners) spinners->push_back(s.raw());
    }
    FrameLoop::RunFrame(0.016f);  // Start, and the unused hooks drop out
    return objects;
}

void BM_FrameLoopUpdate(benchmark::State& state) {
    auto objects = MakeObjects(nullptr);
    for (auto _ : state) FrameLoop::RunFrame(0.016f);
    state.SetItemsProcessed(state.iterations() * kComponents);
    World::Reset();
}
BENCHMARK(BM_FrameLoopUpdate)->Unit(benchmark::kMicrosecond);

/// The same components, updated by a bare loop of virtual calls.
void BM_PlainVirtualLoop(benchmark::State& state) {
    std::vector<Ticker*> spinners;
    auto objects = MakeObjects(&spinners);
    spinners.push_back(&g_other);
    for (auto _ : state) {
        for (Ticker* s : spinners) s->Tick();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
    World::Reset();
}
BENCHMARK(BM_PlainVirtualLoop)->Unit(benchmark::kMicrosecond);

}  // namespace bench_frame_loop
