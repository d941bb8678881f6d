// One UpdateBeat handler per object, raised by the per-frame pump, against the same objects updated
// by a Lua loop that calls each object's update under its own pcall, paired in one VM (compare.h).
//
// Both sides do the work a game's objects do each frame: every object's handler (one method shared
// by all, as objects of one class share it) adds the frame's delta to the object's own field. The
// pump side is one ScriptPump::Update, as the frame loop makes it: UpdateBeat fires every handler
// protected, then the coroutine waits are looked at (none here). The baseline is one lua_pcall of a
// Lua function that walks the same objects and pcalls each one's update. A round is one frame on
// each side; the figure is microseconds per frame. Both sides' totals are checked: every object's
// field must have grown by the delta of every frame of both sides.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "binding/binding.h"
#include "binding/lua_api.h"
#include "compare.h"

namespace {

using hollin::bench::Comparison;
using hollin::bench::Seconds;
using hollin::binding::FrameInfo;
using hollin::binding::ScriptPump;
using hollin::binding::ScriptState;

constexpr float kDelta = 0.5f;

class Objects {
  public:
    explicit Objects(int count) : pump_(state_) {
        const std::string setup =
            "local Mover = {}\n"
            "Mover.__index = Mover\n"
            "function Mover:Update(dt, udt) self.x = self.x + dt end\n"
            "objects = {}\n"
            "for i = 1, " +
            std::to_string(count) +
            " do\n"
            "  local o = setmetatable({x = 0}, Mover)\n"
            "  objects[i] = o\n"
            "  UpdateBeat:Add(o.Update, o)\n"
            "end\n"
            "function update_all(dt, udt)\n"
            "  local list = objects\n"
            "  for i = 1, #list do\n"
            "    local o = list[i]\n"
            "    pcall(o.Update, o, dt, udt)\n"
            "  end\n"
            "end\n"
            "function total()\n"
            "  local s = 0\n"
            "  for i = 1, #objects do s = s + objects[i].x end\n"
            "  return s\n"
            "end\n";
        state_.DoString(setup, "=setup");
        lua_State* L = state_.L();
        lua_getglobal(L, "update_all");
        update_all_ = luaL_ref(L, LUA_REGISTRYINDEX);
    }

    /// One frame through the pump.
    void PumpFrame() {
        FrameInfo f;
        f.delta_time = kDelta;
        f.unscaled_delta_time = kDelta;
        f.time = ++frames_;
        pump_.Update(f);
    }

    /// One frame through the plain loop.
    void LoopFrame() {
        lua_State* L = state_.L();
        lua_rawgeti(L, LUA_REGISTRYINDEX, update_all_);
        lua_pushnumber(L, kDelta);
        lua_pushnumber(L, kDelta);
        if (lua_pcall(L, 2, 0, 0) != 0) {
            std::fprintf(stderr, "%s\n", lua_tostring(L, -1));
            std::abort();
        }
    }

    double Total() { return state_.DoString("return total()")[0].Number(); }
    int Handlers() { return static_cast<int>(state_.DoString("return UpdateBeat:Count()")[0].Number()); }

  private:
    ScriptState state_;
    ScriptPump pump_;
    int update_all_ = LUA_NOREF;
    int frames_ = 0;
};

void CompareUpdateBeat(benchmark::State& s, int count, const char* job) {
    Comparison c(job, "Lua loop, one pcall per object", {"us", 1e6, 1}, 1.5);
    Objects objects(count);
    if (!hollin::bench::Check(s, objects.Handlers() == count, "the handlers were not all added")) return;
    int rounds = 0;
    for (auto _ : s) {
        c.Round([&] { return Seconds([&] { objects.PumpFrame(); }); },
                [&] { return Seconds([&] { objects.LoopFrame(); }); });
        ++rounds;
    }
    // Every object gained the delta twice a round, once from each side.
    const double expected = static_cast<double>(rounds) * 2 * kDelta * count;
    if (!hollin::bench::Check(s, objects.Total() == expected, "an object missed an update")) return;
    c.Report(s);
}

void BM_CompareUpdateBeat1000(benchmark::State& s) {
    CompareUpdateBeat(s, 1000, "UpdateBeat, a handler per object, 1,000 objects");
}
BENCHMARK(BM_CompareUpdateBeat1000)->Iterations(3000);

void BM_CompareUpdateBeat10000(benchmark::State& s) {
    CompareUpdateBeat(s, 10000, "UpdateBeat, a handler per object, 10,000 objects");
}
BENCHMARK(BM_CompareUpdateBeat10000)->Iterations(600);

}  // namespace
