// Cost of a script call into the host through the binding layer, against a hand-written
// lua_CFunction doing the same work in the same run: a static function taking and returning an
// integer, and an instance method on a host object. Each iteration is one Lua loop of kCalls calls.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "binding/binding.h"

namespace {

using hollin::binding::ClassRegistry;
using hollin::binding::ScriptState;

constexpr int kCalls = 1000;

class Counter : public hollin::engine::Object {
  public:
    int Get(int x) const { return base + x; }
    int base = 1;
};

// The hand-written versions.
int RawAdd(lua_State* L) {
    lua_pushinteger(L, luaL_checkinteger(L, 1) + 1);
    return 1;
}

struct RawBox {
    Counter* counter;
};

int RawGet(lua_State* L) {
    auto* box = static_cast<RawBox*>(luaL_checkudata(L, 1, "RawCounter"));
    lua_pushinteger(L, box->counter->Get(static_cast<int>(luaL_checkinteger(L, 2))));
    return 1;
}

class CallBench {
  public:
    CallBench() {
        lua_State* L = state.L();
        lua_newtable(L);
        lua_pushcfunction(L, RawAdd);
        lua_setfield(L, -2, "Add");
        lua_setglobal(L, "Raw");
        auto* box = static_cast<RawBox*>(lua_newuserdata(L, sizeof(RawBox)));
        box->counter = counter.raw();
        luaL_newmetatable(L, "RawCounter");
        lua_newtable(L);
        lua_pushcfunction(L, RawGet);
        lua_setfield(L, -2, "Get");
        lua_setfield(L, -2, "__index");
        lua_setmetatable(L, -2);
        lua_setglobal(L, "raw_counter");

        ClassRegistry& r = state.Registry();
        r.BeginModule("");
        r.StaticClass("Host").Static("Add", [](int x) { return x + 1; });
        r.Class<Counter>("Counter").Method("Get", &Counter::Get);
        r.EndModule();
        state.Start();
        auto set = state.DoString("return function(c) counter = c end");
        set[0].Get<hollin::binding::FunctionRef>()->Invoke(counter);
    }

    /// Compiles `return function(n) local s = 0 for i = 1, n do s = s + <call> end return s end`.
    void Prepare(const char* call) {
        lua_State* L = state.L();
        lua_settop(L, 0);
        std::string code = std::string("return function(n) local s = 0 for i = 1, n do s = s + ") + call +
                           " end return s end";
        if (luaL_loadstring(L, code.c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0) {
            std::fprintf(stderr, "%s\n", lua_tostring(L, -1));
            std::abort();
        }
    }

    /// Runs the prepared loop once.
    double Run() {
        lua_State* L = state.L();
        lua_pushvalue(L, 1);
        lua_pushinteger(L, kCalls);
        if (lua_pcall(L, 1, 1, 0) != 0) {
            std::fprintf(stderr, "%s\n", lua_tostring(L, -1));
            std::abort();
        }
        const double sum = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return sum;
    }

    ScriptState state;
    hollin::engine::Ref<Counter> counter = hollin::engine::MakeRef<Counter>();
};

void Loop(benchmark::State& bench, const char* call) {
    CallBench b;
    b.Prepare(call);
    for (auto _ : bench) benchmark::DoNotOptimize(b.Run());
    bench.SetItemsProcessed(bench.iterations() * kCalls);
}

/// Both loops in every iteration, alternating, so that clock and load changes hit them alike;
/// reports each one's time per call and their ratio.
void Pair(benchmark::State& bench, const char* raw_call, const char* host_call) {
    CallBench raw, host;
    raw.Prepare(raw_call);
    host.Prepare(host_call);
    using Clock = std::chrono::steady_clock;
    Clock::duration raw_time{}, host_time{};
    for (auto _ : bench) {
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(raw.Run());
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(host.Run());
        auto t2 = Clock::now();
        raw_time += t1 - t0;
        host_time += t2 - t1;
    }
    const double calls = static_cast<double>(bench.iterations()) * kCalls;
    const double raw_ns = std::chrono::duration<double, std::nano>(raw_time).count() / calls;
    const double host_ns = std::chrono::duration<double, std::nano>(host_time).count() / calls;
    bench.counters["raw_ns"] = raw_ns;
    bench.counters["host_ns"] = host_ns;
    bench.counters["ratio"] = host_ns / raw_ns;
}

void BM_StaticRaw(benchmark::State& s) {
    Loop(s, "Raw.Add(i)");
}
void BM_StaticHost(benchmark::State& s) {
    Loop(s, "Host.Add(i)");
}
void BM_InstanceRaw(benchmark::State& s) {
    Loop(s, "raw_counter:Get(i)");
}
void BM_InstanceHost(benchmark::State& s) {
    Loop(s, "counter:Get(i)");
}

void BM_StaticPair(benchmark::State& s) {
    Pair(s, "Raw.Add(i)", "Host.Add(i)");
}
void BM_InstancePair(benchmark::State& s) {
    Pair(s, "raw_counter:Get(i)", "counter:Get(i)");
}

BENCHMARK(BM_StaticRaw);
BENCHMARK(BM_StaticHost);
BENCHMARK(BM_InstanceRaw);
BENCHMARK(BM_InstanceHost);
BENCHMARK(BM_StaticPair);
BENCHMARK(BM_InstancePair);

}  // namespace
