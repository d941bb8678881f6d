#pragma once
// Process-wide state, and the one way back to a fresh process.
//
// Every piece of process-wide state (a static registry, a queue, a cache, a setting) registers how
// to put itself back to its start, in the file that defines it, with a registration object at
// namespace scope:
//
//   const ProcessState::Registration kReset{ProcessState::Stage::Engine, [] { Time::Reset(); }};
//
// ResetAll runs every registered reset of the libraries linked into the process, stage by stage and
// within a stage in registration order. Tests call it between cases; a new static with its
// registration beside it cannot be forgotten by their fixtures. Main thread only.

#include <functional>

namespace hollin::engine {

class ProcessState {
  public:
    /// Stages run in this order: live objects go first (their destruction hooks may still use any
    /// other state), then each layer's state from the bottom up.
    enum class Stage { Objects, Engine, Binding, Core, Host };

    struct Registration {
        Registration(Stage stage, std::function<void()> reset);
    };

    static void ResetAll();
};

}  // namespace hollin::engine
