// The asset cache's hot paths at its production size: 1000 entries, text keys shaped like asset
// paths, engine object references as values.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "assets/cache_lru.h"
#include "engine/base/object.h"

namespace {

using hollin::assets::CacheLRU;
using hollin::engine::MakeRef;
using hollin::engine::Object;
using hollin::engine::Ref;

constexpr int kCapacity = 1000;

// Longer than the small-string buffer, as real asset keys are.
std::vector<std::string> MakeKeys(int count) {
    std::vector<std::string> keys;
    keys.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) keys.push_back("prefabs/ui/panel_" + std::to_string(i) + ".prefab@Panel");
    return keys;
}

// Every look-up hits; keys come in a shuffled order so the chain is relinked from all positions.
void BM_LookupHit(benchmark::State& state) {
    auto keys = MakeKeys(kCapacity);
    CacheLRU<Ref<Object>> cache(kCapacity);
    const Ref<Object> asset = MakeRef<Object>();
    for (const auto& k : keys) cache.Add(k, asset);
    std::shuffle(keys.begin(), keys.end(), std::mt19937(7));
    std::optional<Ref<Object>> val;
    std::size_t i = 0;
    for (auto _ : state) {
        bool hit = cache.TryGetValue(keys[i], val);
        benchmark::DoNotOptimize(hit);
        benchmark::DoNotOptimize(val);
        if (++i == keys.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LookupHit);

// Every insertion is a new key on a full cache: it evicts the oldest real entry. Cycling through
// twice the capacity guarantees each key was evicted before it comes round again.
void BM_InsertEvict(benchmark::State& state) {
    const auto keys = MakeKeys(2 * kCapacity);
    CacheLRU<Ref<Object>> cache(kCapacity);
    const Ref<Object> asset = MakeRef<Object>();
    for (int k = 0; k < kCapacity; ++k) cache.Add(keys[static_cast<std::size_t>(k)], asset);
    std::size_t i = kCapacity;
    for (auto _ : state) {
        cache.Add(keys[i], asset);
        if (++i == keys.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
    if (cache.Size() != kCapacity) state.SkipWithError("the cache is not full");
}
BENCHMARK(BM_InsertEvict);

}  // namespace
