#pragma once
// One bound on what outside bytes may cost (a size, a depth, a count): a process-wide setting with
// a default, read on any thread. Set it at start-up, or in a test that restores it (Reset).

#include <atomic>

namespace hollin::engine {

template <class T>
class LimitSetting {
  public:
    explicit constexpr LimitSetting(T default_value) : default_(default_value), value_(default_value) {}
    LimitSetting(const LimitSetting&) = delete;
    LimitSetting& operator=(const LimitSetting&) = delete;

    T Get() const { return value_.load(std::memory_order_relaxed); }
    void Set(T value) { value_.store(value, std::memory_order_relaxed); }
    void Reset() { Set(default_); }
    T Default() const { return default_; }

  private:
    const T default_;
    std::atomic<T> value_;
};

}  // namespace hollin::engine
