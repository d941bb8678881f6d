#pragma once
// Per-run state, and the one way back to a fresh process.
//
// Mutable process-wide state (a registry, a queue, a cache, a setting) lives in a ProcessLocal
// (engine/base/process_local.h) or, for a bound on outside bytes, in a LimitSetting
// (engine/base/limit_setting.h). Both register their own reset at their stage, so no reset can be
// forgotten; nothing else registers one.
//
// ResetAll runs every registered reset of the libraries linked into the process, stage by stage and
// within a stage in registration order. Tests call it between cases; benchmarks between rounds. The
// player never does: a reboot keeps what the process keeps. Main thread only; registrations may come
// from any thread (a value first used on a worker).

namespace hollin::engine {

class ProcessState {
  public:
    /// Stages run in this order: live objects go first (their destruction hooks may still use any
    /// other state), then each layer's state from the bottom up.
    enum class Stage { Objects, Engine, Binding, Core, Host };

    static void ResetAll();

  private:
    template <class T>
    friend class ProcessLocal;
    template <class T>
    friend class LimitSetting;

    using ResetFn = void (*)(void* self);
    /// `reset(self)` runs at every ResetAll until `self` unregisters. A reset may make (and so
    /// register) another value; one made during a ResetAll is fresh already and may or may not be
    /// reset by it.
    static void Register(Stage stage, void* self, ResetFn reset);
    static void Unregister(void* self);
};

}  // namespace hollin::engine
