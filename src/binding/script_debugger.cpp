#include "binding/script_debugger.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include "binding/base_scripts.h"
#include "binding/debug_events.h"
#include "binding/debug_inspector.h"
#include "binding/registry_keys.h"
#include "binding/script_error.h"
#include "binding/script_state.h"
#include "binding/source_names.h"
#include "binding/state_core.h"
#include "binding/vm_hooks.h"
#include "engine/base/log.h"
#include "engine/base/pause_clock.h"
#include "engine/base/time.h"
#include "engine/scene/frame_hooks.h"

namespace hollin::binding {

namespace {

// Not per-run state: the debugger that exists, which sets and clears it itself.
ScriptDebugger* g_active = nullptr;
#if defined(HOLLIN_LUAJIT)
char kInterpretedKey;  // registry: the functions kept out of LuaJIT's compiled code
#endif

constexpr int kLineBit = LUA_MASKLINE;
constexpr int kTraceAll = LUA_MASKCALL | LUA_MASKRET | LUA_MASKLINE;
// How often a running script looks for a pause or for the client's requests.
constexpr int kPollInstructions = 1000;
constexpr int kMaxFrames = 1000;
constexpr std::size_t kMaxSourceCache = 4096;
constexpr std::size_t kMaxRecentErrors = 16;
#if defined(HOLLIN_LUAJIT)
constexpr bool kPerThreadHooks = false;  // LuaJIT's hook is one for the whole VM
#else
constexpr bool kPerThreadHooks = true;
#endif

/// How a breakpoint's hit count decides.
struct HitCondition {
    enum class Op { Always, Equal, AtLeast, Above, Below, AtMost, Every } op = Op::Always;
    long n = 0;

    bool Passes(long hits) const {
        switch (op) {
            case Op::Always:
                return true;
            case Op::Equal:
                return hits == n;
            case Op::AtLeast:
                return hits >= n;
            case Op::Above:
                return hits > n;
            case Op::Below:
                return hits < n;
            case Op::AtMost:
                return hits <= n;
            case Op::Every:
                return hits % n == 0;
        }
        return true;
    }
};

/// Reads "N", "== N", ">= N", "> N", "< N", "<= N" or "% N"; false for anything else.
bool ParseHitCondition(std::string_view text, HitCondition* out) {
    auto trim = [](std::string_view s) {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
        return s;
    };
    text = trim(text);
    HitCondition h;
    if (text.empty()) {
        *out = h;
        return true;
    }
    const std::pair<std::string_view, HitCondition::Op> ops[] = {
        {"==", HitCondition::Op::Equal}, {">=", HitCondition::Op::AtLeast}, {"<=", HitCondition::Op::AtMost},
        {">", HitCondition::Op::Above},  {"<", HitCondition::Op::Below},    {"%", HitCondition::Op::Every},
        {"=", HitCondition::Op::Equal}};
    h.op = HitCondition::Op::Equal;
    for (const auto& [symbol, op] : ops) {
        if (text.substr(0, symbol.size()) == symbol) {
            h.op = op;
            text = trim(text.substr(symbol.size()));
            break;
        }
    }
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    h.n = std::strtol(std::string(text).c_str(), nullptr, 10);
    if (h.op == HitCondition::Op::Every && h.n == 0) return false;
    *out = h;
    return true;
}

using detail::StackDepth;

/// The text of the error value at `index`, for a stop's description.
std::string ErrorText(lua_State* L, int index) {
    if (lua_type(L, index) == LUA_TSTRING || lua_type(L, index) == LUA_TNUMBER) {
        size_t len = 0;
        const char* s = lua_tolstring(L, index, &len);
        return std::string(s, len);
    }
    return "(error object) " + detail::ValueText(L, index);
}

/// A frame's name for the client.
std::string FrameName(const lua_Debug& ar) {
    const bool host = ar.what && std::strcmp(ar.what, "C") == 0;
    if (ar.what && std::strcmp(ar.what, "main") == 0) return "main chunk";
    std::string name = ar.name && *ar.name ? ar.name : (host ? "" : "function");
    if (host) return name.empty() ? "[host]" : "[host] " + name;
    return name;
}

/// The frames a traceback names ("\tStory.lua:12: in function 'run'"), for a stop after the fact.
std::vector<DebugFrame> FramesOfTraceback(std::string_view traceback) {
    std::vector<DebugFrame> frames;
    std::size_t start = 0;
    while (start < traceback.size() && static_cast<int>(frames.size()) < kMaxFrames) {
        std::size_t end = traceback.find('\n', start);
        if (end == std::string_view::npos) end = traceback.size();
        std::string_view line = traceback.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.front() == '\t' || line.front() == ' ')) line.remove_prefix(1);
        if (line.empty() || line == "stack traceback:") continue;
        DebugFrame f;
        f.id = static_cast<int>(frames.size()) + 1;
        const std::size_t in = line.find(": in ");
        const std::string_view where = in == std::string_view::npos ? line : line.substr(0, in);
        f.name = in == std::string_view::npos ? std::string(line) : std::string(line.substr(in + 5));
        const std::size_t colon = where.rfind(':');
        if (colon != std::string_view::npos && colon + 1 < where.size() &&
            std::all_of(where.begin() + static_cast<std::ptrdiff_t>(colon) + 1, where.end(),
                        [](char c) { return c >= '0' && c <= '9'; })) {
            f.chunk = std::string(where.substr(0, colon));
            f.line = std::atoi(std::string(where.substr(colon + 1)).c_str());
            f.game_code = f.chunk.rfind("hollin/", 0) != 0;
        }
        frames.push_back(std::move(f));
    }
    return frames;
}

}  // namespace

class ScriptDebugger::Impl final : public detail::HookUser {
  public:
    Impl(ScriptDebugger& owner, DebugFrontEnd& front_end) : owner_(owner), front_end_(front_end) {
        frame_hook_ = engine::FrameHooks::Add([this] { FrameStart(); }, "debugger");
    }
    ~Impl() override {
        engine::FrameHooks::Remove(frame_hook_);
        for (Traced& t : states_) Untrace(t);
    }

    // ---- states

    struct Traced {
        ScriptState* state;
        lua_State* L;
        detail::VmHooks* hooks;
        const void* resume = nullptr;  // coroutine.resume and yield as the state opened
        const void* yield = nullptr;
    };

    void Opened(ScriptState& state) {
        lua_State* L = state.L();
        Traced t{&state, L, detail::VmHooks::Of(L)};
        {
            const detail::StackRestore restore(L);
            lua_getglobal(L, "coroutine");
            if (lua_istable(L, -1)) {
                lua_getfield(L, -1, "resume");
                t.resume = lua_topointer(L, -1);
                lua_getfield(L, -2, "yield");
                t.yield = lua_topointer(L, -1);
            }
#if defined(HOLLIN_LUAJIT)
            // The functions kept out of compiled code for their breakpoints (weak keys).
            lua_newtable(L);
            lua_createtable(L, 0, 1);
            lua_pushliteral(L, "k");
            lua_setfield(L, -2, "__mode");
            lua_setmetatable(L, -2);
            detail::SetRegistry(L, &kInterpretedKey);
#endif
        }
        detail::InstallErrorWatch(L);
        states_.push_back(t);
        if (attached_) Trace(states_.back());
    }

    void Closing(ScriptState& state) {
        for (auto it = states_.begin(); it != states_.end(); ++it) {
            if (it->state != &state) continue;
            Untrace(*it);
            states_.erase(it);
            break;
        }
        ForgetThreads();  // its threads' addresses may be reused
    }

    void Trace(Traced& t) {
        if (!t.hooks) return;
        t.hooks->SetTracer(this, kPollInstructions);
        ApplyTracing(t);
    }

    void Untrace(Traced& t) {
        if (!t.hooks) return;
        if (t.hooks->Tracer() == this) t.hooks->ClearTracer();
        t.hooks->RequireInterpreter(this, false);
    }

    /// Whether any script needs call, return and line events.
    bool Tracing() const {
        return attached_ && (!files_.empty() || step_.action != ResumeAction::Continue);
    }

    /// A step needs every line of game code: LuaJIT's compiler is off meanwhile. Breakpoints alone
    /// leave it on (see OnCall).
    void ApplyTracing(Traced& t) {
        const bool on = Tracing();
        t.hooks->RequireInterpreter(this, on && Stepping());
        t.hooks->SetTraceMask(t.L, on ? kTraceAll : 0);
    }

    /// After breakpoints or steps change: the states' main threads, and the thread whose hook is
    /// running, watch every line until they learn better.
    void UpdateTracing() {
        ForgetThreads();
        for (Traced& t : states_) ApplyTracing(t);
        if (hook_thread_ && hook_hooks_) hook_hooks_->SetTraceMask(hook_thread_, Tracing() ? kTraceAll : 0);
    }

    void Attach() {
        if (attached_) return;
        attached_ = true;
        for (Traced& t : states_) Trace(t);
    }

    void Detach() {
        attached_ = false;
        files_.clear();
        step_ = {};
        stop_all_ = stop_uncaught_ = false;
        BreakpointsMoved();  // on LuaJIT, the functions kept out of compiled code may compile again
        for (Traced& t : states_) Untrace(t);
        if (stopped_) resume_ = ResumeAction::Continue;
    }

    // ---- breakpoints

    struct Breakpoint {
        int id;
        int line;
        std::string condition, hit_text, log;
        HitCondition hit;
        long hits = 0;
    };
    struct BreakpointFile {
        std::string file;
        std::vector<Breakpoint> breakpoints;
    };

    std::vector<BreakpointState> SetBreakpoints(const std::string& file_name,
                                                const std::vector<SourceBreakpoint>& wanted) {
        const std::string file = NormalisedSourcePath(file_name);
        std::vector<Breakpoint> old;
        auto it = std::find_if(files_.begin(), files_.end(), [&](const auto& f) { return f->file == file; });
        if (it != files_.end()) {
            old = std::move((*it)->breakpoints);
            files_.erase(it);
        }
        auto entry = std::make_unique<BreakpointFile>();
        entry->file = file;
        std::vector<BreakpointState> result;
        for (const SourceBreakpoint& w : wanted) {
            BreakpointState state;
            state.line = w.line;
            HitCondition hit;
            if (w.line < 1) {
                state.id = ++last_id_;
                state.message = "no line " + std::to_string(w.line);
            } else if (!ParseHitCondition(w.hit_condition, &hit)) {
                state.id = ++last_id_;
                state.message = "the hit condition '" + w.hit_condition +
                                "' is not N, == N, >= N, > N, < N, <= N or % N (N a whole number)";
            } else {
                Breakpoint b{0, w.line, w.condition, w.hit_condition, w.log_message, hit, 0};
                // The same breakpoint set again keeps its id and hit count.
                auto same = std::find_if(old.begin(), old.end(), [&](const Breakpoint& o) {
                    return o.line == b.line && o.condition == b.condition && o.hit_text == b.hit_text &&
                           o.log == b.log;
                });
                if (same != old.end()) {
                    b.id = same->id;
                    b.hits = same->hits;
                    old.erase(same);
                } else {
                    b.id = ++last_id_;
                }
                state.id = b.id;
                state.verified = true;
                entry->breakpoints.push_back(std::move(b));
            }
            result.push_back(std::move(state));
        }
        if (!entry->breakpoints.empty()) files_.push_back(std::move(entry));
        BreakpointsMoved();
        return result;
    }

    /// After breakpoints or source roots change: what each chunk is must be looked at again, and on
    /// LuaJIT compiled code may hold functions that now have breakpoints (it is dropped) and functions
    /// kept out of it may have none now (they may be compiled again).
    void BreakpointsMoved() {
        sources_.clear();
        ForgetThreads();
#if defined(HOLLIN_LUAJIT)
        for (Traced& t : states_) {
            lua_State* L = hook_hooks_ == t.hooks && hook_thread_ ? hook_thread_ : t.L;
            const detail::StackRestore restore(L);
            if (!lua_checkstack(L, 6)) continue;
            detail::PushRegistry(L, &kInterpretedKey);
            if (!lua_istable(L, -1)) continue;
            const int table = lua_gettop(L);
            lua_newtable(L);
            const int release = lua_gettop(L);
            lua_pushnil(L);
            while (lua_next(L, table) != 0) {
                lua_pop(L, 1);
                lua_Debug ar;
                lua_pushvalue(L, -1);
                lua_getinfo(L, ">S", &ar);
                if (ar.source && !Describe(ar.source).file) {
                    lua_pushvalue(L, -1);
                    lua_rawseti(L, release, static_cast<int>(lua_objlen(L, release)) + 1);
                }
            }
            for (int i = 1, n = static_cast<int>(lua_objlen(L, release)); i <= n; ++i) {
                lua_rawgeti(L, release, i);
                luaJIT_setmode(L, -1, LUAJIT_MODE_FUNC | LUAJIT_MODE_ON);
                lua_pushnil(L);
                lua_rawset(L, table);
            }
            luaJIT_setmode(L, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_FLUSH);
        }
        sources_.clear();
#endif
        UpdateTracing();
    }

    void SetRoots(std::vector<std::string> roots) {
        roots_.clear();
        for (const std::string& r : roots)
            if (!r.empty()) roots_.push_back(NormalisedSourcePath(r));
        BreakpointsMoved();
    }

    // ---- what a function's chunk is

    struct SourceInfo {
        std::string source;
        BreakpointFile* file = nullptr;  // its breakpoints, if it has any
        bool game = false;               // the game's own code: steps stop in it
    };

    /// The facts of a chunk source, cached by the address of its string (checked by its text, in case
    /// the string was collected and the address reused).
    const SourceInfo& Describe(const char* source) {
        auto it = sources_.find(source);
        if (it != sources_.end() && it->second.source == source) return it->second;
        if (sources_.size() >= kMaxSourceCache) {
            sources_.clear();
            ForgetThreads();
        }
        SourceInfo info;
        info.source = source;
        info.game = IsGameSource(source);
        const std::string_view script = ScriptOfSource(source);
        for (const auto& f : files_) {
            if (FileIsScript(f->file, script, roots_)) {
                info.file = f.get();
                break;
            }
        }
        auto& slot = sources_[source];
        slot = std::move(info);
        return slot;
    }

    // ---- the hook

    bool OnHook(detail::VmHooks& hooks, lua_State* L, lua_Debug* ar) override {
        if (busy_ || !attached_) return false;
        hook_thread_ = L;
        hook_hooks_ = &hooks;
        if (ar->event == LUA_HOOKCOUNT) {
            OnCount();
        } else if (!Tracing()) {
            hooks.SetTraceMask(L, 0);  // left over from a step or from breakpoints now gone
        } else if (ar->event == LUA_HOOKCALL) {
            OnCall(hooks, L, ar);
        } else if (ar->event == LUA_HOOKLINE) {
            OnLine(hooks, L, ar);
        } else {
            OnReturn(hooks, L);
        }
        hook_thread_ = nullptr;
        hook_hooks_ = nullptr;
        return false;
    }

    void OnCount() {
        if (poked_.exchange(false)) front_end_.Poll(owner_);
        if (pause_requested_.exchange(false)) BeginPause();
    }

    void BeginPause() {
        step_ = Step{ResumeAction::StepIn, nullptr, 0, true};
        pause_frame_ = engine::Time::frameCount();
        UpdateTracing();
    }

    /// Line events on `L` (on LuaJIT: everywhere) from now on, or not. A step watches every line.
    void SetLines(detail::VmHooks& hooks, lua_State* L, bool on) {
        const int want = on || Stepping() ? kTraceAll : (kTraceAll & ~kLineBit);
        if (detail::VmHooks::TraceMask(L) != want) hooks.SetTraceMask(L, want);
    }

    bool Stepping() const {
        return step_.action != ResumeAction::Continue;
    }

    /// Whether a step wants the lines of the function running on L.
    bool StepWants(lua_State* L, const SourceInfo& s) const {
        if (!Stepping() || !s.game) return false;
        if (step_.action == ResumeAction::StepIn || step_.thread == nullptr) return true;
        if (L != step_.thread) return false;
        const int depth = StackDepth(L);
        return step_.action == ResumeAction::StepOver ? depth <= step_.depth : depth < step_.depth;
    }

    // Which lines are watched, with breakpoints set and no step: those of the functions whose scripts
    // have breakpoints. A call of such a function turns line events on, a call of another off, a return
    // sets them for the caller. A host function called from a watched function keeps them as they are,
    // so its caller's next lines are watched; one that switches coroutines (resume, yield, a wrap
    // function) turns them on, and the next line says where the running thread is. On LuaJIT the
    // compiler stays on: the functions of scripts with breakpoints are kept out of compiled code (so
    // their calls and lines are seen); the rest compiles as far as LuaJIT compiles under a call hook
    // (loops without calls: it compiles no call while one is set).

    void OnCall(detail::VmHooks& hooks, lua_State* L, lua_Debug* ar) {
        lua_getinfo(L, "S", ar);
        if (ar->what && ar->what[0] == 'C') {
            if (lua_State* co = SwitchedThread(hooks, L, ar)) {
                Thread(L).running = nullptr;
                SetLines(hooks, L, true);
                if (kPerThreadHooks && co != L) {
                    hooks.SetTraceMask(co, kTraceAll);
                    Thread(co) = ThreadTrace{};
                }
            }
            return;
        }
        const SourceInfo& s = Describe(ar->source);
        ThreadTrace& t = Thread(L);
        t.running = &s;
        if (s.file) {
            t.watched_below = true;
            KeepInterpreted(L, ar);
        }
        SetLines(hooks, L, s.file != nullptr || StepWants(L, s));
    }

    /// For a call of a host function that switches coroutines: the thread it resumes (L itself for a
    /// yield); else null.
    lua_State* SwitchedThread(detail::VmHooks& hooks, lua_State* L, lua_Debug* ar) {
        const Traced* traced = nullptr;
        for (const Traced& t : states_)
            if (t.hooks == &hooks) traced = &t;
        if (!traced) return nullptr;
        lua_getinfo(L, "fu", ar);
        const void* fn = lua_topointer(L, -1);
        lua_State* co = nullptr;
        if (fn == traced->yield) {
            co = L;
        } else if (fn == traced->resume) {
            if (lua_getlocal(L, ar, 1)) {
                co = lua_tothread(L, -1);
                lua_pop(L, 1);
            }
        } else if (ar->nups == 1 && lua_getupvalue(L, -1, 1)) {
            co = lua_tothread(L, -1);  // a coroutine.wrap function holds its coroutine
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
        return co;
    }

    /// On LuaJIT: keeps the function being called (a function of a script with breakpoints) out of
    /// compiled code, where no hook would see it. Once per function.
    void KeepInterpreted([[maybe_unused]] lua_State* L, [[maybe_unused]] lua_Debug* ar) {
#if defined(HOLLIN_LUAJIT)
        if (!lua_checkstack(L, 4)) return;
        detail::PushRegistry(L, &kInterpretedKey);
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            return;
        }
        lua_getinfo(L, "f", ar);
        lua_pushvalue(L, -1);
        lua_rawget(L, -3);
        const bool marked = lua_toboolean(L, -1);
        lua_pop(L, 1);
        if (!marked) {
            luaJIT_setmode(L, -1, LUAJIT_MODE_FUNC | LUAJIT_MODE_OFF);
            lua_pushboolean(L, 1);
            lua_rawset(L, -3);
            lua_pop(L, 1);
        } else {
            lua_pop(L, 2);
        }
#endif
    }

    void OnReturn(detail::VmHooks& hooks, lua_State* L) {
        ThreadTrace& t = Thread(L);
        t.running = nullptr;
        if (!t.watched_below && !Stepping()) return;  // the caller cannot be a watched function
        lua_Debug caller;
        const bool has_caller = lua_getstack(L, 1, &caller) != 0;
        if (!has_caller) t.watched_below = false;
        if ((step_.action == ResumeAction::StepOver || step_.action == ResumeAction::StepOut) &&
            step_.thread == L && !has_caller) {
            // The thread's last function returns (a coroutine ends, or the scripts return to the
            // host): the step goes on to the next line that runs anywhere.
            step_.thread = nullptr;
        }
        if (has_caller) {
            lua_getinfo(L, "S", &caller);
            if (caller.what && caller.what[0] != 'C') {
                const SourceInfo& s = Describe(caller.source);
                SetLines(hooks, L, s.file != nullptr || Stepping());
                return;
            }
        }
        SetLines(hooks, L, true);  // back in host code: the next line says where the thread is
    }

    void OnLine(detail::VmHooks& hooks, lua_State* L, lua_Debug* ar) {
        const SourceInfo* s = Thread(L).running;
        if (!s) {
            lua_getinfo(L, "S", ar);
            s = &Describe(ar->source);
            ThreadTrace& t = Thread(L);  // Describe may have forgotten every thread
            t.running = s;
            if (s->file) t.watched_below = true;
        }
        const int line = ar->currentline;
        if (s->file && HitBreakpoints(L, *s, line)) return;
        if (StepWants(L, *s)) {
            StopInfo info;
            info.reason = step_.pause ? StopReason::Pause : StopReason::Step;
            info.description = step_.pause ? "paused" : "step";
            Stop(L, L, 0, false, std::move(info));
            return;
        }
        if (!s->file) SetLines(hooks, L, false);
    }

    /// Checks the breakpoints of a line; stops (returning true) when one says so.
    bool HitBreakpoints(lua_State* L, const SourceInfo& s, int line) {
        BreakpointFile* file = s.file;
        std::vector<int> hit;
        bool any = false;
        for (const Breakpoint& b : file->breakpoints) any = any || b.line == line;
        if (!any) return false;
        busy_ = true;
        inspector_.Begin(L, {detail::FrameSlot::At(L, 0, true)});
        for (Breakpoint& b : file->breakpoints) {
            if (b.line != line) continue;
            if (!b.condition.empty()) {
                std::string error;
                const auto holds = inspector_.Condition(0, b.condition, &error);
                if (!holds) {
                    front_end_.Logpoint("breakpoint condition '" + b.condition + "' failed: " + error,
                                        ScriptOfSource(s.source), line);
                } else if (!*holds) {
                    continue;
                }
            }
            ++b.hits;
            if (!b.hit.Passes(b.hits)) continue;
            if (!b.log.empty()) {
                front_end_.Logpoint(inspector_.Interpolate(0, b.log), ScriptOfSource(s.source), line);
                continue;
            }
            hit.push_back(b.id);
        }
        inspector_.End();
        busy_ = false;
        if (hit.empty()) return false;
        StopInfo info;
        info.reason = StopReason::Breakpoint;
        info.description = "breakpoint";
        info.breakpoint_ids = std::move(hit);
        Stop(L, L, 0, false, std::move(info));
        return true;
    }

    // ---- stops

    /// Stops on `thread` (its stack from `first_level` up, without the leading frames that are not
    /// the game's when `skip_host` is set), running inspection code on `work`; returns once the client
    /// resumes.
    void Stop(lua_State* thread, lua_State* work, int first_level, bool skip_host, StopInfo info,
              std::vector<DebugFrame> synthetic = {}) {
        busy_ = true;
        step_ = {};
        const engine::PauseClock::Hold hold;
        std::vector<detail::FrameSlot> slots;
        frames_.clear();
        if (thread) {
            lua_Debug ar;
            const int depth = StackDepth(thread);
            for (int level = first_level;
                 static_cast<int>(slots.size()) < kMaxFrames && lua_getstack(thread, level, &ar); ++level) {
                lua_Debug info_ar = ar;
                lua_getinfo(thread, "Snl", &info_ar);
                const bool game = info_ar.source && IsGameSource(info_ar.source);
                if (skip_host && slots.empty() && !game) continue;
                DebugFrame f;
                f.id = static_cast<int>(slots.size()) + 1;
                f.name = FrameName(info_ar);
                f.chunk = info_ar.source ? std::string(ScriptOfSource(info_ar.source)) : std::string();
                f.line = info_ar.currentline > 0 ? info_ar.currentline : 0;
                f.game_code = game;
                frames_.push_back(std::move(f));
                slots.push_back(detail::FrameSlot{thread, depth - 1 - level,
                                                  info_ar.what && std::strcmp(info_ar.what, "C") != 0});
            }
            if (slots.empty() && skip_host) {
                // Nothing of the game's on the stack: show it all.
                busy_ = false;
                Stop(thread, work, first_level, false, std::move(info), std::move(synthetic));
                return;
            }
        } else {
            frames_ = std::move(synthetic);
        }
        if (work) inspector_.Begin(work, std::move(slots));
        resume_ = ResumeAction::Continue;
        stopped_ = true;
        try {
            front_end_.Stopped(owner_, info);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("debugger: the client's stop failed: ") + e.what());
        } catch (...) {
            engine::Log::Error("debugger: the client's stop failed");
        }
        stopped_ = false;
        inspector_.End();
        frames_.clear();
        // A step from a hook goes on from the stopped frame; any other step goes to the next line.
        if (resume_ != ResumeAction::Continue && attached_) {
            const bool from_line = thread == work && first_level == 0 && info.reason != StopReason::Exception;
            step_ = from_line ? Step{resume_, thread, StackDepth(thread), false}
                              : Step{ResumeAction::StepIn, nullptr, 0, false};
        }
        busy_ = false;
        UpdateTracing();
    }

    void StopBetweenFrames() {
        StopInfo info;
        info.reason = StopReason::Pause;
        info.description = "paused between frames (no script was running)";
        Stop(nullptr, states_.empty() ? nullptr : states_.front().L, 0, false, std::move(info));
    }

    void FrameStart() {
        recent_errors_.clear();
        poked_.store(false);
        front_end_.Poll(owner_);
        if (!attached_) return;
        if (step_.pause && engine::Time::frameCount() > pause_frame_) {
            // A whole frame ran no line of script since the pause was asked for.
            step_ = {};
            StopBetweenFrames();
        } else if (pause_requested_.exchange(false)) {
            BeginPause();
        }
    }

    // ---- errors

    bool StopsOn(bool caught) const {
        return attached_ && !busy_ && (stop_all_ || (!caught && stop_uncaught_));
    }

    void Remember(const std::string& text) {
        if (recent_errors_.size() >= kMaxRecentErrors) recent_errors_.erase(recent_errors_.begin());
        recent_errors_.push_back(text);
    }

    bool Seen(std::string_view text) const {
        for (const std::string& seen : recent_errors_)
            if (!seen.empty() &&
                (text.find(seen) != std::string_view::npos || seen.find(text) != std::string::npos))
                return true;
        return false;
    }

    void Raised(lua_State* L, bool caught) {
        StopOnError(L, L, 1, 1, caught);
    }

    void CoroutineFailed(lua_State* L, lua_State* co, int message, bool caught) {
        StopOnError(co, L, message, 0, caught);
    }

    /// Stops `thread` from `first_level` on for the error at stack index `message` of `L`, unless the
    /// error is not one to stop on or the same error was stopped for already.
    void StopOnError(lua_State* thread, lua_State* L, int message, int first_level, bool caught) {
        if (!StopsOn(caught)) return;
        std::string text = ErrorText(L, message);
        if (Seen(text)) return;
        Remember(text);
        StopInfo info;
        info.reason = StopReason::Exception;
        info.description = text;
        info.text = text;
        Stop(thread, L, first_level, true, std::move(info));
    }

    void Reported(const ScriptError& error) {
        if (!StopsOn(false) || Seen(error.message())) return;
        Remember(error.message());
        StopInfo info;
        info.reason = StopReason::Exception;
        info.description = error.message();
        info.text = error.what();
        Stop(nullptr, states_.empty() ? nullptr : states_.front().L, 0, false, std::move(info),
             FramesOfTraceback(error.traceback()));
    }

    // ---- state

    struct Step {
        ResumeAction action = ResumeAction::Continue;
        lua_State* thread = nullptr;  // null: the next line on any thread
        int depth = 0;
        bool pause = false;
    };

    ScriptDebugger& owner_;
    DebugFrontEnd& front_end_;
    int frame_hook_ = 0;
    std::vector<Traced> states_;
    bool attached_ = false;

    std::vector<std::unique_ptr<BreakpointFile>> files_;
    std::vector<std::string> roots_;
    int last_id_ = 0;
    std::unordered_map<const void*, SourceInfo> sources_;
    /// What the debugger knows of a thread from its events.
    struct ThreadTrace {
        const SourceInfo* running = nullptr;  // the function running now; null: unknown
        // Whether a function of a script with breakpoints may be below on its stack, so that a return
        // must look at the caller. Unknown counts as yes, until the thread's stack is seen to empty.
        bool watched_below = true;
    };
    static constexpr std::size_t kMaxThreads = 1024;
    /// The entry of a thread (made when new; all are forgotten when there are too many).
    ThreadTrace& Thread(lua_State* L) {
        if (last_thread_ == L && last_trace_) return *last_trace_;
        if (threads_.size() >= kMaxThreads && !threads_.count(L)) threads_.clear();
        last_thread_ = L;
        last_trace_ = &threads_[L];
        return *last_trace_;
    }
    void ForgetThreads() {
        threads_.clear();
        last_thread_ = nullptr;
        last_trace_ = nullptr;
    }
    std::unordered_map<lua_State*, ThreadTrace> threads_;
    lua_State* last_thread_ = nullptr;
    ThreadTrace* last_trace_ = nullptr;

    Step step_;
    std::int64_t pause_frame_ = 0;
    std::atomic<bool> pause_requested_{false};
    std::atomic<bool> poked_{false};
    bool stop_all_ = false, stop_uncaught_ = false;
    std::vector<std::string> recent_errors_;  // errors stopped at in this frame

    bool busy_ = false;  // inside a stop or a breakpoint's condition: the hook stays out
    lua_State* hook_thread_ = nullptr;
    detail::VmHooks* hook_hooks_ = nullptr;
    bool stopped_ = false;
    ResumeAction resume_ = ResumeAction::Continue;
    std::vector<DebugFrame> frames_;
    detail::DebugInspector inspector_;
};

// ---- ScriptDebugger

ScriptDebugger::ScriptDebugger(DebugFrontEnd& front_end) {
    if (g_active) throw std::logic_error("a script debugger exists already");
    impl_ = std::make_unique<Impl>(*this, front_end);
    g_active = this;
    StateObservers::Add(this);
}

ScriptDebugger::~ScriptDebugger() {
    StateObservers::Remove(this);
    impl_.reset();
    g_active = nullptr;
}

ScriptDebugger* ScriptDebugger::Active() {
    return g_active;
}

void ScriptDebugger::Attach() {
    impl_->Attach();
}

void ScriptDebugger::Detach() {
    impl_->Detach();
}

bool ScriptDebugger::Attached() const {
    return impl_->attached_;
}

std::vector<BreakpointState> ScriptDebugger::SetBreakpoints(
    const std::string& file, const std::vector<SourceBreakpoint>& breakpoints) {
    return impl_->SetBreakpoints(file, breakpoints);
}

void ScriptDebugger::SetSourceRoots(std::vector<std::string> roots) {
    impl_->SetRoots(std::move(roots));
}

const std::vector<std::string>& ScriptDebugger::SourceRoots() const {
    return impl_->roots_;
}

void ScriptDebugger::SetErrorStops(bool all, bool uncaught) {
    impl_->stop_all_ = all;
    impl_->stop_uncaught_ = uncaught;
}

void ScriptDebugger::RequestPause() {
    impl_->pause_requested_.store(true);
}

void ScriptDebugger::Poke() {
    impl_->poked_.store(true);
}

bool ScriptDebugger::IsStopped() const {
    return impl_->stopped_;
}

std::vector<DebugFrame> ScriptDebugger::Frames() {
    return impl_->stopped_ ? impl_->frames_ : std::vector<DebugFrame>{};
}

std::vector<DebugScope> ScriptDebugger::Scopes(int frame_id) {
    if (!impl_->stopped_ || !impl_->inspector_.Active()) return {};
    return impl_->inspector_.Scopes(frame_id - 1);
}

std::vector<DebugVariable> ScriptDebugger::Variables(int reference) {
    if (!impl_->stopped_ || !impl_->inspector_.Active()) return {};
    return impl_->inspector_.Variables(reference);
}

DebugEvaluation ScriptDebugger::Evaluate(std::optional<int> frame_id, std::string_view expression) {
    if (!impl_->stopped_ || !impl_->inspector_.Active()) {
        DebugEvaluation e;
        e.value = impl_->stopped_ ? "no script state is open" : "the game is running: pause it first";
        return e;
    }
    std::optional<int> slot;
    if (frame_id) {
        slot = *frame_id - 1;
        if (*slot < 0 || *slot >= static_cast<int>(impl_->inspector_.slots().size())) {
            DebugEvaluation e;
            e.value = "frame " + std::to_string(*frame_id) + " has no scope to evaluate in";
            return e;
        }
    }
    return impl_->inspector_.Evaluate(slot, expression);
}

void ScriptDebugger::Resume(ResumeAction action) {
    impl_->resume_ = action;
}

std::optional<std::string> ScriptDebugger::SourceText(std::string_view chunk) const {
    if (chunk == "hollin/base.lua") return std::string(BaseScriptSource());
    for (const Impl::Traced& t : impl_->states_) {
        const auto& reader = t.state->Core()->reader;
        if (!reader) continue;
        try {
            if (auto text = reader(chunk)) return text;
        } catch (const std::exception& e) {
            engine::Log::Warning(std::string("debugger: cannot read ") + std::string(chunk) + ": " +
                                 e.what());
        }
    }
    return std::nullopt;
}

void ScriptDebugger::ErrorReported(const ScriptError& error) {
    if (g_active) g_active->impl().Reported(error);
}

void ScriptDebugger::StateOpened(ScriptState& state) {
    impl_->Opened(state);
}

void ScriptDebugger::StateClosing(ScriptState& state) {
    impl_->Closing(state);
}

namespace detail {

void ScriptErrorRaised(lua_State* L, bool caught) {
    if (g_active) g_active->impl().Raised(L, caught);
}

void CoroutineFailed(lua_State* L, lua_State* co, int message, bool caught) {
    if (g_active) g_active->impl().CoroutineFailed(L, co, message, caught);
}

}  // namespace detail

}  // namespace hollin::binding
