/*
 * Parks suspended coroutines in two waiter lists and resumes them from the frame loop. Each
 * await_suspend files a Waiter with its condition; a pass over a list drops the waits of ended
 * tasks, keeps those not ready and resumes the others. Waiters refer to a TaskCore only weakly, so
 * a wait does not keep its own task alive: once the core is gone, the next pass discards the
 * entry.
 */
#include "engine/scene/task.h"

#include <vector>

#include "engine/base/log.h"
#include "engine/base/process_local.h"
#include "engine/base/time.h"
#include "engine/scene/isolated_call.h"

namespace hollin::engine {

namespace {

enum class WaitKind { Frames, Seconds, Predicate, EndOfFrame };

// Only the field that belongs to the kind is read: resume_frame, resume_time or predicate.
struct Waiter {
    std::weak_ptr<detail::TaskCore> core;
    WaitKind kind;
    int64_t resume_frame = 0;
    double resume_time = 0;
    std::function<bool()> predicate;
};

std::vector<Waiter>& FrameWaiters() {
    static ProcessLocal<std::vector<Waiter>> w{ProcessState::Stage::Engine};
    return *w;
}
std::vector<Waiter>& EndWaiters() {
    static ProcessLocal<std::vector<Waiter>> w{ProcessState::Stage::Engine};
    return *w;
}

// The promise lives in the frame that the core destroys, so it holds the core weakly; a strong
// reference would be a cycle that is never freed.
std::weak_ptr<detail::TaskCore> CoreOf(std::coroutine_handle<Task::promise_type> h) {
    return h.promise().core;
}

void Resume(const std::shared_ptr<detail::TaskCore>& core) {
    // The caller holds a strong reference, so a task that cancels itself (by destroying its own
    // component, say) keeps its frame until this resume returns.
    if (core->cancelled || core->done) return;
    core->handle.resume();
}

bool Ready(const Waiter& w) {
    switch (w.kind) {
        case WaitKind::Frames:
            return Time::frameCount() >= w.resume_frame;
        case WaitKind::Seconds:
            return Time::time() >= w.resume_time;
        case WaitKind::Predicate:
            return w.predicate();
        case WaitKind::EndOfFrame:
            // Being in the end-of-frame list is the whole condition; the pass over that list
            // decides the moment.
            return true;
    }
    return true;
}

std::string TaskSubject(const char* what, const detail::TaskCore& core) {
    return core.owner.empty() ? std::string(what) : std::string(what) + " of " + core.owner;
}

void RunWaiters(std::vector<Waiter>& list) {
    // Waits added while resuming belong to a later pass: take the current set out first.
    std::vector<Waiter> current;
    // The swap also keeps a push_back from a resumed task from invalidating this loop.
    current.swap(list);
    std::vector<Waiter> still_waiting;
    for (auto& w : current) {
        auto core = w.core.lock();
        if (!core || core->cancelled || core->done) continue;
        bool ready = false;
        // A wait condition that fails cannot say when to go on: it ends its task.
        if (!RunIsolated([&] { return TaskSubject("the wait condition of a task", *core); },
                         [&] { ready = Ready(w); })) {
            // Done() now reports true, so a task awaiting this one goes on.
            core->cancelled = true;
            continue;
        }
        if (!ready) {
            still_waiting.push_back(std::move(w));
            continue;
        }
        // The body's own errors end the task in unhandled_exception; this catches what an awaiter
        // lets out of the resume.
        RunIsolated([&] { return TaskSubject("a task", *core); }, [&] { Resume(core); });
    }
    // Keep the order: older waits first, then those registered during this pass.
    still_waiting.insert(still_waiting.end(), std::make_move_iterator(list.begin()),
                         std::make_move_iterator(list.end()));
    list.swap(still_waiting);
}

}  // namespace

Task Task::promise_type::get_return_object() {
    auto c = std::make_shared<detail::TaskCore>();
    c->handle = std::coroutine_handle<promise_type>::from_promise(*this);
    // Set before the body starts, so that its first wait can already reach the core through
    // CoreOf.
    core = c;
    return Task(std::move(c));
}

// Returning normally takes the coroutine to its final suspend, so the error does not reach the
// code that started or resumed the task.
void Task::promise_type::unhandled_exception() {
    const auto c = core.lock();
    const std::string subject = c ? TaskSubject("a task", *c) : std::string("a task");
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(subject + " ended by an error: " + e.what());
    } catch (...) {
        Log::Error(subject + " ended by an unknown error");
    }
    if (c) c->done = true;
}

Task& Task::operator=(Task&& other) noexcept {
    if (this != &other) {
        Cancel();
        core_ = std::move(other.core_);
    }
    return *this;
}

// The flag matters when a running pass still holds the core: the frame then survives the reset,
// but Resume will not enter it again. Otherwise dropping the last reference destroys the frame
// here.
void Task::Cancel() {
    if (!core_) return;
    core_->cancelled = true;
    core_.reset();
}

void Task::await_suspend(std::coroutine_handle<promise_type> waiter) {
    // The predicate's copy keeps the awaited core readable even if its Task is dropped during the
    // wait; the cancelled flag then ends the wait.
    auto core = core_;
    FrameWaiters().push_back(
        {CoreOf(waiter), WaitKind::Predicate, 0, 0, [core] { return core->done || core->cancelled; }});
}

void NextFrame::await_suspend(std::coroutine_handle<Task::promise_type> h) const {
    FrameWaiters().push_back({CoreOf(h), WaitKind::Frames, Time::frameCount() + 1, 0, {}});
}

// Counts below one are raised to one: at frame 10, a wait of 3 is over at frame 13 and a wait of 0
// at frame 11.
void WaitFrames::await_suspend(std::coroutine_handle<Task::promise_type> h) const {
    FrameWaiters().push_back(
        {CoreOf(h), WaitKind::Frames, Time::frameCount() + (frames < 1 ? 1 : frames), 0, {}});
}

// Resumes in the first pass at or after the due time, so the wait can overrun by part of a frame.
void Seconds::await_suspend(std::coroutine_handle<Task::promise_type> h) const {
    FrameWaiters().push_back({CoreOf(h), WaitKind::Seconds, 0, Time::time() + seconds, {}});
}

void EndOfFrame::await_suspend(std::coroutine_handle<Task::promise_type> h) const {
    EndWaiters().push_back({CoreOf(h), WaitKind::EndOfFrame, 0, 0, {}});
}

void Until::await_suspend(std::coroutine_handle<Task::promise_type> h) const {
    FrameWaiters().push_back({CoreOf(h), WaitKind::Predicate, 0, 0, predicate});
}

void TaskScheduler::RunFrameWaits() {
    RunWaiters(FrameWaiters());
}
void TaskScheduler::RunEndOfFrameWaits() {
    RunWaiters(EndWaiters());
}
size_t TaskScheduler::PendingCount() {
    return FrameWaiters().size() + EndWaiters().size();
}
// Tasks are not cancelled by this; they stay suspended, with no wait to resume them, until their
// owners drop them.
void TaskScheduler::Clear() {
    FrameWaiters().clear();
    EndWaiters().clear();
}

}  // namespace hollin::engine
