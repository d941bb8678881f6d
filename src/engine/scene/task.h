#pragma once
// Multi-frame tasks: C++20 coroutines resumed by the frame loop.
//
// A task starts eagerly: calling the coroutine runs it at once up to its first wait. It then resumes
// in the frame loop's task phase (frames, seconds, predicates) or its end-of-frame phase. A Task
// object owns the coroutine frame; dropping or cancelling it ends the task at its current wait
// (locals are destroyed, nothing after the wait runs). Components own the tasks they start, so
// destroying a component ends its tasks. An exception escaping a task is logged (naming the
// component that owns it) and ends it; so does an exception from a wait condition (an Until
// predicate), and the other waiting tasks go on.
//
// Main thread only.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace hollin::engine {

namespace detail {
struct TaskCore {
    std::coroutine_handle<> handle;
    bool done = false;
    bool cancelled = false;
    /// Who the task belongs to, for log lines ("'Name' (Type)"); empty until a component takes it.
    std::string owner;
    TaskCore() = default;
    TaskCore(const TaskCore&) = delete;
    TaskCore& operator=(const TaskCore&) = delete;
    ~TaskCore() {
        if (handle) handle.destroy();
    }
};
}  // namespace detail

class Task {
  public:
    struct promise_type {
        std::weak_ptr<detail::TaskCore> core;

        Task get_return_object();
        std::suspend_never initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            if (auto c = core.lock()) c->done = true;
            return std::suspend_always{};
        }
        void return_void() {}
        void unhandled_exception();
    };

    Task() = default;
    Task(Task&&) noexcept = default;
    Task& operator=(Task&&) noexcept;
    ~Task() { Cancel(); }

    /// True once the body has returned, thrown or been cancelled (an empty Task is done).
    bool Done() const { return !core_ || core_->done || core_->cancelled; }
    /// Ends the task at its current wait. Safe from inside the task itself: the frame is then
    /// destroyed once the task next suspends.
    void Cancel();
    /// Names the owner in the log lines about this task's failures.
    void SetOwner(std::string owner) {
        if (core_) core_->owner = std::move(owner);
    }

    /// Waiting on another task resumes once it is done.
    bool await_ready() const { return Done(); }
    void await_suspend(std::coroutine_handle<promise_type> waiter);
    void await_resume() const {}

  private:
    explicit Task(std::shared_ptr<detail::TaskCore> core) : core_(std::move(core)) {}
    std::shared_ptr<detail::TaskCore> core_;
};

/// Waits until the next frame's task phase.
struct NextFrame {
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<Task::promise_type> h) const;
    void await_resume() const {}
};

/// Waits a number of frames, at least one.
struct WaitFrames {
    int frames;
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<Task::promise_type> h) const;
    void await_resume() const {}
};

/// Waits seconds of scaled game time.
struct Seconds {
    double seconds;
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<Task::promise_type> h) const;
    void await_resume() const {}
};

/// Waits until the end-of-frame phase of the current frame.
struct EndOfFrame {
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<Task::promise_type> h) const;
    void await_resume() const {}
};

/// Waits until the predicate holds; tested now, then once per task phase.
/// With GCC 12, name the awaiter as a local (`Until ready{...}; co_await ready;`) when its lambda
/// captures: a capturing lambda in a temporary awaiter is freed too early by that compiler.
struct Until {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(std::coroutine_handle<Task::promise_type> h) const;
    void await_resume() const {}
};

/// The frame loop's side of tasks.
class TaskScheduler {
  public:
    /// Resumes the tasks whose frame, time or predicate wait is over.
    static void RunFrameWaits();
    /// Resumes the tasks waiting for the end of the frame.
    static void RunEndOfFrameWaits();
    /// Number of tasks currently waiting (tests).
    static size_t PendingCount();
    /// Drops every wait (tests; a fresh loop).
    static void Clear();
};

}  // namespace hollin::engine
