#include "binding/script_profiler.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "binding/registry_keys.h"
#include "binding/script_state.h"
#include "binding/source_names.h"
#include "binding/vm_hooks.h"
#include "engine/base/frame_phases.h"
#include "engine/base/log.h"
#include "engine/base/pause_clock.h"

namespace hollin::binding {

namespace {
// How often the count hook looks at the clock: a few microseconds of interpreted code.
constexpr int kSampleInstructions = 1000;
// Bounds on what a run collects between two flushes, and on the scan for global names.
constexpr std::size_t kMaxPendingSamples = 100000;
constexpr std::size_t kMaxKeys = 100000;
constexpr int kMaxScannedEntries = 50000;
}  // namespace

class ScriptProfiler::Impl final : public detail::HookUser {
  public:
    Impl(Sink sink, std::chrono::milliseconds interval)
        : sink_(std::move(sink)), interval_(interval), last_(ScriptClock()) {}

    ~Impl() override {
        for (ScriptState* s : states_) Leave(*s);
#if defined(HOLLIN_LUAJIT)
        StopJit();
#endif
    }

    // ---- states

    void Opened(ScriptState& state) {
        states_.push_back(&state);
        if (auto* hooks = detail::VmHooks::Of(state.L())) hooks->AddCounter(this, kSampleInstructions);
#if defined(HOLLIN_LUAJIT)
        StartJit(state.L());
#endif
    }

    void Closing(ScriptState& state) {
        Flush();
        Leave(state);
        states_.erase(std::remove(states_.begin(), states_.end(), &state), states_.end());
#if defined(HOLLIN_LUAJIT)
        if (jit_L_ == state.L()) {
            StopJit();
            if (!states_.empty()) StartJit(states_.back()->L());
        }
#endif
    }

    void Leave(ScriptState& state) {
        if (state.IsOpen())
            if (auto* hooks = detail::VmHooks::Of(state.L())) hooks->RemoveCounter(this);
    }

#if defined(HOLLIN_LUAJIT)
    void StartJit(lua_State* L) {
        StopJit();
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(interval_).count();
        const std::string mode = "li" + std::to_string(std::max<long long>(1, ms));
        luaJIT_profile_start(L, mode.c_str(), &Impl::JitSample, this);
        jit_L_ = L;
    }
    void StopJit() {
        if (!jit_L_) return;
        luaJIT_profile_stop(jit_L_);
        jit_L_ = nullptr;
    }
    /// LuaJIT's callback, at the first safe point of the VM after a tick of its timer: reads the stack,
    /// pushes nothing. A tick that came while no script ran is taken up at the start of the next script
    /// entry, whose stack says nothing of where the time went: so a sample here weighs only the script
    /// time of the entry running now (since the last sample, if that was in it too), and such a sample
    /// weighs next to nothing.
    static void JitSample(void* data, lua_State* L, int, int vmstate) {
        auto* self = static_cast<Impl*>(data);
        const char* leaf = vmstate == 'C'   ? "(host code)"
                           : vmstate == 'G' ? "(garbage collector)"
                           : vmstate == 'J' ? "(JIT compiler)"
                                            : nullptr;
        if (engine::FramePhases::Recording()) {
            if (const auto entered = engine::FramePhases::EnteredAt(engine::FramePhase::Scripts))
                self->last_ = std::max(self->last_, *entered);
        }
        self->Take(L, leaf);
    }
#endif

    /// The count hook: interpreted code (all of it on PUC Lua; on LuaJIT what is not compiled, where the
    /// timer's samples come late or not at all) is sampled every `interval` of script time.
    bool OnHook(detail::VmHooks&, lua_State* L, lua_Debug*) override {
        const Duration now = ScriptClock();
        if (now < last_)
            last_ = now;  // phase recording began since the last sample: a new clock
        else if (now - last_ >= interval_)
            Take(L, nullptr);
        return false;
    }

    // ---- samples

    /// Script time so far: the scripts phase while phases are recorded, else the (pause) clock.
    static Duration ScriptClock() {
        if (engine::FramePhases::Recording()) return engine::FramePhases::Total(engine::FramePhase::Scripts);
        return engine::PauseClock::Now().time_since_epoch();
    }

    struct Key {
        std::string source;  // "@Story.lua", "=[C]"
        int line = 0;        // where the function is defined
        std::string what;    // "Lua", "main", "C"
        std::string name;    // as its caller knew it
        std::string global;  // as the globals know it
        bool scanned = false;
    };
    struct Raw {
        std::vector<int> stack;  // innermost first
        int leaf = -1;           // a pseudo-frame below the innermost (host code, GC), or -1
        Duration weight;
    };

    int KeyOf(const lua_Debug& ar) {
        const bool host = ar.what && std::strcmp(ar.what, "C") == 0;
        std::string id =
            host ? std::string("C|") + (ar.name ? ar.name : "")
                 : std::string(ar.source ? ar.source : "?") + "|" + std::to_string(ar.linedefined);
        if (auto it = key_ids_.find(id); it != key_ids_.end()) return it->second;
        if (keys_.size() >= kMaxKeys) return -1;
        Key k;
        k.source = ar.source ? ar.source : "?";
        k.line = ar.linedefined;
        k.what = ar.what ? ar.what : "?";
        k.name = ar.name ? ar.name : "";
        k.scanned = host || k.what == "main";
        keys_.push_back(std::move(k));
        const int key = static_cast<int>(keys_.size()) - 1;
        key_ids_.emplace(std::move(id), key);
        return key;
    }

    int PseudoKey(const char* label) {
        const std::string id = std::string("*|") + label;
        if (auto it = key_ids_.find(id); it != key_ids_.end()) return it->second;
        Key k;
        k.what = "*";
        k.name = label;
        k.scanned = true;
        keys_.push_back(std::move(k));
        key_ids_.emplace(id, static_cast<int>(keys_.size()) - 1);
        return static_cast<int>(keys_.size()) - 1;
    }

    void Take(lua_State* L, const char* leaf) {
        const Duration now = ScriptClock();
        const Duration weight = now - last_;
        last_ = now;
        if (weight <= Duration{}) return;  // none since the last, or a new clock
        if (pending_.size() >= kMaxPendingSamples) {
            ++dropped_;
            return;
        }
        Raw raw;
        raw.weight = weight;
        raw.leaf = leaf ? PseudoKey(leaf) : -1;
        lua_Debug ar;
        for (int level = 0; level < kMaxDepth && lua_getstack(L, level, &ar); ++level) {
            lua_getinfo(L, "Sn", &ar);
            if (ar.what && std::strcmp(ar.what, "tail") == 0) continue;
            const int key = KeyOf(ar);
            if (key >= 0) raw.stack.push_back(key);
        }
        if (raw.stack.empty() && raw.leaf < 0) return;
        pending_.push_back(std::move(raw));
    }

    // ---- names

    /// Finds global names for the functions sampled so far: the globals that hold a function, and
    /// the fields of global tables that do ("Story.Start").
    void ScanGlobals(lua_State* L) {
        const detail::StackRestore restore(L);
        if (!lua_checkstack(L, 8)) return;
        int budget = kMaxScannedEntries;
        lua_pushvalue(L, LUA_GLOBALSINDEX);
        const int globals = lua_gettop(L);
        lua_pushnil(L);
        while (budget-- > 0 && lua_next(L, globals) != 0) {
            if (lua_type(L, -2) == LUA_TSTRING) {
                const std::string name = lua_tostring(L, -2);
                if (lua_isfunction(L, -1)) {
                    Consider(L, name);
                } else if (lua_istable(L, -1) && name != "_G" && name != "package") {
                    const int table = lua_gettop(L);
                    lua_pushnil(L);
                    while (budget-- > 0 && lua_next(L, table) != 0) {
                        if (lua_type(L, -2) == LUA_TSTRING && lua_isfunction(L, -1))
                            Consider(L, name + "." + lua_tostring(L, -2));
                        lua_pop(L, 1);
                    }
                }
            }
            lua_pop(L, 1);
        }
    }

    /// The function on top of L is known as `name`.
    void Consider(lua_State* L, const std::string& name) {
        lua_Debug ar;
        lua_pushvalue(L, -1);
        lua_getinfo(L, ">S", &ar);
        if (!ar.what || std::strcmp(ar.what, "C") == 0) return;
        auto it = key_ids_.find(std::string(ar.source) + "|" + std::to_string(ar.linedefined));
        if (it == key_ids_.end()) return;
        Key& k = keys_[static_cast<std::size_t>(it->second)];
        if (!k.scanned && k.global.empty()) k.global = name;
    }

    std::string Label(const Key& k) const {
        if (k.what == "*") return k.name;
        if (k.what == "C") return k.name.empty() ? "[host]" : "[host] " + k.name;
        const std::string_view script = ScriptOfSource(k.source);
        const std::string where = script.empty() ? k.source : std::string(script);
        if (k.what == "main") return "main chunk (" + where + ")";
        const std::string& name = !k.global.empty() ? k.global
                                  : !k.name.empty() ? k.name
                                                    : std::string("function");
        return name + " (" + where + ":" + std::to_string(k.line) + ")";
    }

    void Flush() {
        if (pending_.empty()) return;
        const bool unscanned =
            std::any_of(keys_.begin(), keys_.end(), [](const Key& k) { return !k.scanned; });
        if (unscanned) {
            for (ScriptState* s : states_)
                if (s->IsOpen()) ScanGlobals(s->L());
            for (Key& k : keys_) k.scanned = true;
        }
        if (labels_.size() < keys_.size()) labels_.resize(keys_.size());
        std::vector<std::string> stack;
        for (const Raw& raw : pending_) {
            stack.clear();
            for (auto it = raw.stack.rbegin(); it != raw.stack.rend(); ++it) stack.push_back(LabelOf(*it));
            if (raw.leaf >= 0) stack.push_back(LabelOf(raw.leaf));
            sink_(stack, raw.weight);
        }
        pending_.clear();
        if (dropped_ > 0) {
            engine::Log::Warning("profiler: " + std::to_string(dropped_) +
                                 " samples of one frame were dropped (more than " +
                                 std::to_string(kMaxPendingSamples) + ")");
            dropped_ = 0;
        }
    }

    const std::string& LabelOf(int key) {
        std::string& label = labels_[static_cast<std::size_t>(key)];
        if (label.empty()) label = Label(keys_[static_cast<std::size_t>(key)]);
        return label;
    }

    Sink sink_;
    Duration interval_;
    Duration last_;
    std::vector<ScriptState*> states_;
    std::vector<Key> keys_;
    std::vector<std::string> labels_;  // by key, made at the first flush that needs them
    std::unordered_map<std::string, int> key_ids_;
    std::vector<Raw> pending_;
    std::size_t dropped_ = 0;
#if defined(HOLLIN_LUAJIT)
    lua_State* jit_L_ = nullptr;
#endif
};

ScriptProfiler::ScriptProfiler(Sink sink, std::chrono::milliseconds interval)
    : impl_(std::make_unique<Impl>(std::move(sink), interval)) {
    StateObservers::Add(this);
}

ScriptProfiler::~ScriptProfiler() {
    StateObservers::Remove(this);
}

void ScriptProfiler::Flush() {
    impl_->Flush();
}

void ScriptProfiler::StateOpened(ScriptState& state) {
    impl_->Opened(state);
}

void ScriptProfiler::StateClosing(ScriptState& state) {
    impl_->Closing(state);
}

}  // namespace hollin::binding
