#pragma once
// One bound on what outside bytes may cost (a size, a depth, a count): a process-wide setting with
// a default, read on any thread. Set it at start-up, or in a test.
//
// It is per-run state: the first Set registers its reset to the default (engine/base/process_state.h),
// at its stage, so ResetAll puts back every bound anything changed. Its constructor is constexpr, so a
// bound declared in a header is ready before any static initialiser reads it.

#include <atomic>
#include <mutex>

#include "engine/base/process_state.h"

namespace hollin::engine {

template <class T>
class LimitSetting {
  public:
    explicit constexpr LimitSetting(T default_value, ProcessState::Stage stage = ProcessState::Stage::Engine)
        : default_(default_value), stage_(stage), value_(default_value) {}
    LimitSetting(const LimitSetting&) = delete;
    LimitSetting& operator=(const LimitSetting&) = delete;

    T Get() const { return value_.load(std::memory_order_relaxed); }
    void Set(T value) {
        value_.store(value, std::memory_order_relaxed);
        std::call_once(registered_, [this] {
            ProcessState::Register(stage_, this,
                                   [](void* self) { static_cast<LimitSetting*>(self)->Reset(); });
        });
    }
    void Reset() { value_.store(default_, std::memory_order_relaxed); }
    T Default() const { return default_; }

  private:
    // No unregistration: a constant-initialised setting is destroyed after the list of resets, which
    // its destructor could no longer reach; nothing resets at exit.
    const T default_;
    const ProcessState::Stage stage_;
    std::atomic<T> value_;
    std::once_flag registered_;
};

}  // namespace hollin::engine
