#pragma once
// A per-run value: state that lives for the process and that ProcessState::ResetAll puts back to its
// start. It registers its own reset, at its stage, when it is made, so the reset cannot be forgotten.
//
//   Hooks& H() {
//       static ProcessLocal<Hooks> hooks{ProcessState::Stage::Engine};
//       return *hooks;
//   }
//
// Declare one with static storage only: as a function-local static (made at first use, so no static
// initialiser of another file can see it unmade, and a value nobody touched has nothing to reset), or
// at namespace or class scope where nothing reads it during static initialisation and the accessor
// must stay inline (the frame clock).
//
// The start value is made by the same code for the first use and for every reset:
//   - ProcessLocal<T>(stage): starts as T{}, reset to T{};
//   - ProcessLocal<T>(stage, make): starts as make(), reset to make();
//   - ProcessLocal<T>(stage, reset) or (stage, make, reset): `reset(value)` puts it back, for state
//     that keeps a part of itself (a listener that objects outside the run own, an id counter whose
//     ids must never repeat) or that is reset under its own lock.
// Threading: the value is as thread-safe as T; a reset runs on the main thread, as ResetAll does.

#include "engine/base/process_state.h"

namespace hollin::engine {

template <class T>
class ProcessLocal {
  public:
    using Make = T (*)();
    using Reset = void (*)(T&);

    explicit ProcessLocal(ProcessState::Stage stage) : ProcessLocal(stage, &Fresh) {}
    ProcessLocal(ProcessState::Stage stage, Make make) : make_(make), value_(make()) {
        ProcessState::Register(stage, this, &MakeAfresh);
    }
    ProcessLocal(ProcessState::Stage stage, Reset reset) : reset_(reset), value_() {
        ProcessState::Register(stage, this, &PutBack);
    }
    ProcessLocal(ProcessState::Stage stage, Make make, Reset reset) : reset_(reset), value_(make()) {
        ProcessState::Register(stage, this, &PutBack);
    }
    ~ProcessLocal() { ProcessState::Unregister(this); }
    ProcessLocal(const ProcessLocal&) = delete;
    ProcessLocal& operator=(const ProcessLocal&) = delete;

    T& operator*() { return value_; }
    const T& operator*() const { return value_; }
    T* operator->() { return &value_; }
    const T* operator->() const { return &value_; }

  private:
    static T Fresh() { return T{}; }
    // Each is instantiated only by the constructors that register it, so a T that cannot be assigned
    // (one holding a mutex) compiles with a reset of its own and fails to compile without one.
    static void MakeAfresh(void* self) {
        auto& local = *static_cast<ProcessLocal*>(self);
        local.value_ = local.make_();
    }
    static void PutBack(void* self) {
        auto& local = *static_cast<ProcessLocal*>(self);
        local.reset_(local.value_);
    }

    Make make_ = nullptr;
    Reset reset_ = nullptr;
    T value_;
};

}  // namespace hollin::engine
