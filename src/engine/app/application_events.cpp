/*
 * Carries log lines, low-memory raises and advertising-identifier requests from the moment they
 * occur to the next Deliver, which hands them out in that order. Log lines come through a single
 * listener on the engine log, attached while log listeners exist, and cross threads in the
 * mutex-guarded LogQueue. The listener lists and the other pending work sit in EventState, which
 * has no lock. Both states belong to the process-local engine stage and are emptied by their reset
 * functions.
 */
#include "engine/app/application_events.h"

#include <deque>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/base/process_local.h"
#include "engine/scene/isolated_call.h"
#include "engine/scene/listener_list.h"

namespace hollin::engine {

namespace {

// Owns a copy of the text, because the engine log passes only a view and the line waits here until
// a frame delivers it.
struct QueuedLine {
    LogLevel level;
    std::string text;
};

/// The lines written since the last delivery; filled from any thread.
struct LogQueue {
    // Guards the two fields below. It is not held while listeners run, so other threads can go on
    // logging during a delivery.
    std::mutex mutex;
    std::deque<QueuedLine> lines;
    std::size_t dropped = 0;
};

// Has no mutex, unlike LogQueue, so Enqueue, which can run on any thread, must not touch it.
struct EventState {
    ListenerList<LogLevel, const std::string&> log_listeners;
    ListenerList<> low_memory_listeners;
    std::vector<ApplicationEvents::AdvertisingIdCallback> advertising_requests;
    int engine_listener = 0;  // the engine log listener feeding the queue, while any log listener exists
    int low_memory_raised = 0;
};

void StopFeeding();

EventState& S() {
    // Listeners are cleared rather than made afresh: their ids go on rising, so a script listener of
    // an earlier run that removes itself late never removes a newer one.
    static ProcessLocal<EventState> s{ProcessState::Stage::Engine, [](EventState& state) {
                                          StopFeeding();
                                          state.log_listeners.Clear();
                                          state.low_memory_listeners.Clear();
                                          state.advertising_requests.clear();
                                          state.low_memory_raised = 0;
                                      }};
    return *s;
}

LogQueue& Queue() {
    static ProcessLocal<LogQueue> q{ProcessState::Stage::Engine, [](LogQueue& queue) {
                                        std::lock_guard lock(queue.mutex);
                                        queue.lines.clear();
                                        queue.dropped = 0;
                                    }};
    return *q;
}

// Set on the main thread while log listeners are being told, so what they write is not queued again;
// a scope flag, false between frames, so no per-run state.
thread_local bool delivering_log = false;

// Runs on the thread that wrote the line. The flag is thread-local, so during a delivery only the
// delivering thread's own lines are discarded; lines from other threads wait for the next one.
void Enqueue(LogLevel level, std::string_view text) {
    if (delivering_log) return;
    LogQueue& q = Queue();
    std::lock_guard lock(q.mutex);
    // When the queue is full the new line is refused and the oldest are kept. With 1003 lines
    // between two frames, 1000 stay, dropped becomes 3, and TakeQueued returns 1001 entries, the
    // last being the warning.
    if (q.lines.size() >= ApplicationEvents::kMaxQueuedLogLines) {
        ++q.dropped;
        return;
    }
    q.lines.push_back({level, std::string(text)});
}

std::deque<QueuedLine> TakeQueued() {
    LogQueue& q = Queue();
    std::lock_guard lock(q.mutex);
    std::deque<QueuedLine> taken = std::move(q.lines);
    // A moved-from deque has unspecified contents, so it is emptied explicitly.
    q.lines.clear();
    if (q.dropped > 0) {
        taken.push_back({LogLevel::Warning, fmt::format("{} log lines were not passed to the log listeners: "
                                                        "more than {} arrived between two frames",
                                                        q.dropped, ApplicationEvents::kMaxQueuedLogLines)});
        q.dropped = 0;
    }
    return taken;
}

// Detaches from the engine log first and then throws away what is queued, so a listener added
// later does not hear lines from before its time. The zero id makes a repeated call do nothing and
// lets AddLogListener attach again.
void StopFeeding() {
    auto& s = S();
    if (s.engine_listener == 0) return;
    Log::RemoveListener(s.engine_listener);
    s.engine_listener = 0;
    TakeQueued();
}

void DeliverLog() {
    auto& s = S();
    if (s.log_listeners.empty()) return;
    std::deque<QueuedLine> lines = TakeQueued();
    // The destructor clears the flag even if an exception leaves the loop; a flag left set would
    // silence this thread's lines for good.
    struct Delivering {
        Delivering() { delivering_log = true; }
        ~Delivering() { delivering_log = false; }
    } scope;
    for (const QueuedLine& line : lines) {
        s.log_listeners.Tell([] { return std::string("a log listener"); }, line.level, line.text);
        // A listener may remove the last listener, itself included; the rest of the batch then has
        // nobody to go to.
        if (s.log_listeners.empty()) break;
    }
}

}  // namespace

int ApplicationEvents::AddLogListener(LogListener listener) {
    auto& s = S();
    if (s.engine_listener == 0)
        s.engine_listener =
            Log::AddListener([](LogLevel level, std::string_view text) { Enqueue(level, text); });
    return s.log_listeners.Add(std::move(listener));
}

void ApplicationEvents::RemoveLogListener(int id) {
    auto& s = S();
    s.log_listeners.Remove(id);
    if (s.log_listeners.empty()) StopFeeding();
}

int ApplicationEvents::AddLowMemoryListener(std::function<void()> listener) {
    return S().low_memory_listeners.Add(std::move(listener));
}

void ApplicationEvents::RemoveLowMemoryListener(int id) {
    S().low_memory_listeners.Remove(id);
}

void ApplicationEvents::RaiseLowMemory() {
    ++S().low_memory_raised;
}

// An empty callback is accepted but not stored, since calling an empty std::function throws.
bool ApplicationEvents::RequestAdvertisingIdentifier(AdvertisingIdCallback callback) {
    if (callback) S().advertising_requests.push_back(std::move(callback));
    return true;
}

void ApplicationEvents::Deliver() {
    auto& s = S();
    DeliverLog();
    for (; s.low_memory_raised > 0; --s.low_memory_raised)
        s.low_memory_listeners.Tell([] { return std::string("a low-memory listener"); });
    // Moved out before answering, so a callback that makes a new request appends to the member and
    // not to the vector being walked; that request is answered at the next Deliver.
    std::vector<AdvertisingIdCallback> requests = std::move(s.advertising_requests);
    s.advertising_requests.clear();
    for (const auto& answer : requests)
        RunIsolated([] { return std::string("an advertising-identifier callback"); },
                    [&] { answer(std::string(), false, std::string()); });
}

}  // namespace hollin::engine
