/*
 * Multiplexes one Lua debug hook among several counters and one tracer. The VmHooks pointer sits
 * in the state's registry, where the static Dispatch finds it again from whichever thread raised
 * the event and passes the event to Handle. Changes to the users go through Recount, which derives
 * the shared count interval, and then Apply, which installs it on the main thread; other threads
 * catch up inside Handle.
 */
#include "binding/vm_hooks.h"

#include <algorithm>

#include "binding/registry_keys.h"

namespace hollin::binding::detail {

namespace {
constexpr int kTraceBits = LUA_MASKCALL | LUA_MASKRET | LUA_MASKLINE;
}  // namespace

VmHooks::VmHooks(lua_State* main) : main_(main) {
    lua_pushlightuserdata(main, this);
    SetRegistry(main, &kVmHooksKey);
}

VmHooks::~VmHooks() = default;

// The registry is shared by all threads of a state, so a coroutine finds the same object. A
// missing entry reads as nil, for which lua_touserdata gives null.
VmHooks* VmHooks::Of(lua_State* L) {
    PushRegistry(L, &kVmHooksKey);
    auto* hooks = static_cast<VmHooks*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return hooks;
}

void VmHooks::Recount() {
    int count = tracer_ ? tracer_interval_ : 0;
    // Zero means no interval yet, so the first counter replaces it. A tracer at 1000 with counters
    // at 300 and 500 gives 300.
    for (const Counter& c : counters_)
        if (count == 0 || c.interval < count) count = c.interval;
    count_ = count;
}

void VmHooks::Apply(lua_State* thread, int trace_mask) const {
    const int mask = (tracer_ ? trace_mask & kTraceBits : 0) | (count_ > 0 ? LUA_MASKCOUNT : 0);
    if (mask == 0)
        lua_sethook(thread, nullptr, 0, 0);
    else
        lua_sethook(thread, &VmHooks::Dispatch, mask, count_);
}

void VmHooks::AddCounter(HookUser* user, int instructions) {
    // Drops an earlier entry first, so a user has at most one counter and adding it again restarts
    // its countdown.
    RemoveCounter(user);
    counters_.push_back(Counter{user, instructions, instructions});
    Recount();
    // Reads back the main thread's trace events, so a changed interval does not lose what the
    // tracer asked for.
    Apply(main_, TraceMask(main_));
}

void VmHooks::RemoveCounter(HookUser* user) {
    const auto before = counters_.size();
    counters_.erase(std::remove_if(counters_.begin(), counters_.end(),
                                   [user](const Counter& c) { return c.user == user; }),
                    counters_.end());
    if (counters_.size() == before) return;
    Recount();
    Apply(main_, TraceMask(main_));
}

void VmHooks::SetTracer(HookUser* tracer, int instructions) {
    tracer_ = tracer;
    tracer_interval_ = instructions;
    tracer_left_ = instructions;
    Recount();
    // Starts with count events at most; line, call and return events wait for SetTraceMask.
    Apply(main_, 0);
}

void VmHooks::ClearTracer() {
    if (!tracer_) return;
    tracer_ = nullptr;
    tracer_interval_ = 0;
    Recount();
    Apply(main_, 0);
}

void VmHooks::SetTraceMask(lua_State* thread, int mask) {
    Apply(thread, mask);
}

int VmHooks::TraceMask(lua_State* thread) {
    return lua_gethook(thread) == &VmHooks::Dispatch ? lua_gethookmask(thread) & kTraceBits : 0;
}

void VmHooks::RequireInterpreter(const void* who, bool on) {
    const bool was = !interpreter_.empty();
    auto it = std::find(interpreter_.begin(), interpreter_.end(), who);
    if (on && it == interpreter_.end()) interpreter_.push_back(who);
    if (!on && it != interpreter_.end()) interpreter_.erase(it);
    const bool now = !interpreter_.empty();
    // Only a change between no askers and some switches the compiler: with two askers, it stays
    // off when the first leaves. Asking twice with the same pointer counts once.
    if (was == now) return;
#if defined(HOLLIN_LUAJIT)
    // Off flushes the compiled code; no trace is running while host code runs here.
    luaJIT_setmode(main_, 0, LUAJIT_MODE_ENGINE | (now ? LUAJIT_MODE_OFF : LUAJIT_MODE_ON));
#else
    (void)now;
#endif
}

void VmHooks::Dispatch(lua_State* L, lua_Debug* ar) {
    VmHooks* hooks = Of(L);
    if (!hooks) {
        lua_sethook(L, nullptr, 0, 0);
        return;
    }
    hooks->Handle(L, ar);
}

void VmHooks::Handle(lua_State* L, lua_Debug* ar) {
    if (ar->event == LUA_HOOKCOUNT) {
        // A thread that still counts at an old interval (or at all) is brought up to date.
        if (lua_gethookcount(L) != count_ || count_ == 0) Apply(L, TraceMask(L));
        const int ran = count_ > 0 ? count_ : 0;
        for (std::size_t i = 0; i < counters_.size(); ++i) {
            Counter& c = counters_[i];
            // Each count event stands for count_ instructions, so a user is called at the first
            // event at or past its interval. With count_ 300 and an interval of 1000, left runs
            // 700, 400, 100, -200: the call comes after 1200.
            c.left -= ran;
            if (c.left > 0) continue;
            // Reset before the call, because OnHook can raise through lua_error or change
            // counters_, after which c must not be touched.
            c.left = c.interval;
            if (c.user->OnHook(*this, L, ar)) {
                lua_error(L);
                return;
            }
        }
        if (tracer_ && tracer_interval_ > 0) {
            tracer_left_ -= ran;
            if (tracer_left_ <= 0) {
                tracer_left_ = tracer_interval_;
                if (tracer_->OnHook(*this, L, ar)) lua_error(L);
            }
        }
        return;
    }
    if (!tracer_) {
        // Trace events left on a thread by a tracer that has gone.
        Apply(L, 0);
        return;
    }
    if (tracer_->OnHook(*this, L, ar)) lua_error(L);
}

}  // namespace hollin::binding::detail
