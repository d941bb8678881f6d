// Calls across the script boundary, each against the hand-written Lua C API code that does the same
// work, paired in one VM (compare.h):
//   - script to host: a static function taking and returning an integer, against a lua_CFunction;
//     an instance method on a host object, against a method of a plain userdata with a metatable;
//   - a static property read (Engine.Time.deltaTime, the way the engine's faces declare it), against a
//     lua_CFunction that returns the same stored number, reached through as many table look-ups;
//   - host to script: FunctionRef::Invoke (a number, a number and a string in, nothing out),
//     FunctionRef::Call and CallTyped<double> (the same in, one number out), against pushing the
//     function from the registry, pushing the arguments and lua_pcall.
// A round is kCalls calls on each side; the figures are nanoseconds per call. Every side's sum is
// checked against the value the calls must give.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "binding/binding.h"
#include "compare.h"
#include "engine/base/time.h"
#include "engine/frame_loop.h"

namespace {

using hollin::bench::Comparison;
using hollin::bench::Seconds;
using hollin::bench::Unit;
using hollin::binding::CallTyped;
using hollin::binding::ClassRegistry;
using hollin::binding::FunctionRef;
using hollin::binding::ScriptState;

constexpr int kCalls = 1000;
constexpr Unit kPerCall{"ns", 1e9, kCalls};
const char* const kTag = "tag";
// Rounds per comparison: a fixed count, so that each comparison runs (and reports) once.
constexpr int kRounds = 3000;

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

int RawDeltaTime(lua_State* L) {
    lua_pushnumber(L, hollin::engine::Time::deltaTime());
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

/// One script state with both sides of every comparison.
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
        lua_newtable(L);
        lua_newtable(L);
        lua_pushcfunction(L, RawDeltaTime);
        lua_setfield(L, -2, "deltaTime");
        lua_setfield(L, -2, "Time");
        lua_setglobal(L, "RawEngine");

        ClassRegistry& r = state.Registry();
        r.BeginModule("");
        r.StaticClass("Host").Static("Add", [](int x) { return x + 1; });
        r.Class<Counter>("Counter").Method("Get", &Counter::Get);
        r.EndModule();
        r.BeginModule("Engine");
        r.StaticClass("Time").StaticProperty("deltaTime",
                                             []() noexcept { return hollin::engine::Time::deltaTime(); });
        r.EndModule();
        state.Start();
        auto set = state.DoString("return function(c) counter = c end");
        set[0].Get<FunctionRef>()->Invoke(counter);
        state.DoString(
            "acc = 0\n"
            "function sink(a, b, tag) acc = acc + a + b end\n"
            "function add(a, b, tag) return a + b end\n");
        sink = state.GetFunction("sink");
        add = state.GetFunction("add");
        sink_ref = RegistryRef("sink");
        add_ref = RegistryRef("add");
    }

    /// A registry reference to `return function(n) local s = 0 for i = 1, n do s = s + <call> end return s
    /// end`.
    int Loop(const char* call) {
        lua_State* L = state.L();
        const std::string code = std::string("return function(n) local s = 0 for i = 1, n do s = s + ") +
                                 call + " end return s end";
        if (luaL_loadstring(L, code.c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0) Die();
        return luaL_ref(L, LUA_REGISTRYINDEX);
    }

    /// Runs a loop made by Loop once and returns its sum.
    double RunLoop(int ref) {
        lua_State* L = state.L();
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
        lua_pushinteger(L, kCalls);
        if (lua_pcall(L, 1, 1, 0) != 0) Die();
        const double sum = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return sum;
    }

    /// The script global `acc`, which sink adds to; reset to 0.
    double TakeAccumulated() {
        lua_State* L = state.L();
        lua_getglobal(L, "acc");
        const double acc = lua_tonumber(L, -1);
        lua_pop(L, 1);
        lua_pushnumber(L, 0);
        lua_setglobal(L, "acc");
        return acc;
    }

    ScriptState state;
    hollin::engine::Ref<Counter> counter = hollin::engine::MakeRef<Counter>();
    FunctionRef sink, add;
    int sink_ref = LUA_NOREF, add_ref = LUA_NOREF;

  private:
    int RegistryRef(const char* global) {
        lua_State* L = state.L();
        lua_getglobal(L, global);
        return luaL_ref(L, LUA_REGISTRYINDEX);
    }
    [[noreturn]] void Die() {
        std::fprintf(stderr, "%s\n", lua_tostring(state.L(), -1));
        std::abort();
    }
};

/// Σ i + k for i = 1..kCalls: what a loop of calls returning i + k sums to.
constexpr double LoopSum(int k) {
    return static_cast<double>(kCalls) * (kCalls + 1) / 2 + static_cast<double>(k) * kCalls;
}

/// Script to host: the two Lua loops, each checked against its sum.
void ScriptToHost(benchmark::State& s, Comparison c, const char* raw_call, const char* host_call,
                  double sum) {
    CallBench b;
    const int raw = b.Loop(raw_call);
    const int host = b.Loop(host_call);
    for (auto _ : s) {
        double raw_sum = 0, host_sum = 0;
        c.Round([&] { return Seconds([&] { host_sum = b.RunLoop(host); }); },
                [&] { return Seconds([&] { raw_sum = b.RunLoop(raw); }); });
        if (!hollin::bench::Check(s, raw_sum == sum && host_sum == sum, "a loop gave the wrong sum")) break;
    }
    c.Report(s);
}

void BM_CompareStaticCall(benchmark::State& s) {
    ScriptToHost(s, Comparison("Lua -> host static call", "raw lua_CFunction", kPerCall, 1.1), "Raw.Add(i)",
                 "Host.Add(i)", LoopSum(1));
}
BENCHMARK(BM_CompareStaticCall)->Iterations(kRounds);

void BM_CompareInstanceCall(benchmark::State& s) {
    ScriptToHost(s, Comparison("Lua -> host instance call", "raw userdata method", kPerCall, 1.5),
                 "raw_counter:Get(i)", "counter:Get(i)", LoopSum(1));
}
BENCHMARK(BM_CompareInstanceCall)->Iterations(kRounds);

void BM_CompareStaticProperty(benchmark::State& s) {
    hollin::engine::Time::Reset();
    hollin::engine::FrameLoop::RunFrame(0.5f);  // deltaTime = 0.5: the sums stay exact
    ScriptToHost(
        s, Comparison("Lua static property read, Engine.Time.deltaTime", "raw lua_CFunction", kPerCall, 1.3),
        "RawEngine.Time.deltaTime() + i", "Engine.Time.deltaTime + i", LoopSum(0) + 0.5 * kCalls);
    hollin::engine::Time::Reset();
}
BENCHMARK(BM_CompareStaticProperty)->Iterations(kRounds);

/// The raw side of the host-to-script calls: registry, three pushes, lua_pcall; one result summed.
double RawCalls(lua_State* L, int ref, int results) {
    double sum = 0;
    for (int i = 1; i <= kCalls; ++i) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
        lua_pushnumber(L, i);
        lua_pushnumber(L, 0.5);
        lua_pushstring(L, kTag);
        if (lua_pcall(L, 3, results, 0) != 0) std::abort();
        if (results) {
            sum += lua_tonumber(L, -1);
            lua_pop(L, 1);
        }
    }
    return sum;
}

constexpr double kHostToScriptSum = LoopSum(0) + 0.5 * kCalls;

void BM_CompareInvoke(benchmark::State& s) {
    Comparison c("host -> Lua call, FunctionRef::Invoke", "raw lua_pcall", kPerCall, 1.5);
    CallBench b;
    lua_State* L = b.state.L();
    for (auto _ : s) {
        double host = 0, raw = 0;
        c.Round(
            [&] {
                const double t = Seconds([&] {
                    for (int i = 1; i <= kCalls; ++i) b.sink.Invoke(i, 0.5, kTag);
                });
                host = b.TakeAccumulated();
                return t;
            },
            [&] {
                const double t = Seconds([&] { RawCalls(L, b.sink_ref, 0); });
                raw = b.TakeAccumulated();
                return t;
            });
        if (!hollin::bench::Check(s, host == kHostToScriptSum && raw == kHostToScriptSum,
                                  "the calls did not add up"))
            break;
    }
    c.Report(s);
}
BENCHMARK(BM_CompareInvoke)->Iterations(kRounds);

/// Host to script with one result: `call(i)` returns add(i, 0.5, "tag") through the binding.
template <class F>
void HostToScriptResult(benchmark::State& s, Comparison c, F call) {
    CallBench b;
    lua_State* L = b.state.L();
    for (auto _ : s) {
        double host = 0, raw = 0;
        c.Round(
            [&] {
                return Seconds([&] {
                    for (int i = 1; i <= kCalls; ++i) host += call(b.add, i);
                });
            },
            [&] { return Seconds([&] { raw = RawCalls(L, b.add_ref, 1); }); });
        if (!hollin::bench::Check(s, host == kHostToScriptSum && raw == kHostToScriptSum,
                                  "the results did not add up"))
            break;
    }
    c.Report(s);
}

void BM_CompareCall(benchmark::State& s) {
    HostToScriptResult(s, Comparison("host -> Lua call, FunctionRef::Call", "raw lua_pcall", kPerCall, 1.5),
                       [](const FunctionRef& f, int i) { return f.Call(i, 0.5, kTag)[0].Number(); });
}
BENCHMARK(BM_CompareCall)->Iterations(kRounds);

void BM_CompareCallTyped(benchmark::State& s) {
    HostToScriptResult(s, Comparison("host -> Lua call, CallTyped<double>", "raw lua_pcall", kPerCall, 1.5),
                       [](const FunctionRef& f, int i) { return CallTyped<double>(f, i, 0.5, kTag); });
}
BENCHMARK(BM_CompareCallTyped)->Iterations(kRounds);

}  // namespace
