#include "net/network_events.h"
#include "engine/base/process_local.h"

#include <deque>
#include <mutex>

namespace hollin::net {

namespace {
struct Queue {
    std::mutex lock;                  // m_lockObject
    std::deque<NetworkEvent> events;  // mEvents; guarded by lock
};

// A reboot keeps the queue; a reset of the process state empties it.
Queue& Q() {
    static engine::ProcessLocal<Queue> queue{engine::ProcessState::Stage::Host,
                                             [](Queue&) { NetworkEvents::Clear(); }};
    return *queue;
}
}  // namespace

std::string NetworkEvent::ToString() const {
    std::string text = std::to_string(code);
    if (data) text += " (" + std::to_string(data->size()) + " bytes)";
    return text;
}

void NetworkEvents::Add(NetworkEvent event) {
    auto& q = Q();
    std::lock_guard guard(q.lock);
    q.events.push_back(std::move(event));
}

std::optional<NetworkEvent> NetworkEvents::Take() {
    auto& q = Q();
    std::lock_guard guard(q.lock);
    if (q.events.empty()) return std::nullopt;
    std::optional<NetworkEvent> event(std::in_place);
    event->code = q.events.front().code;
    event->data.swap(q.events.front().data);
    q.events.pop_front();
    return event;
}

std::size_t NetworkEvents::Count() {
    auto& q = Q();
    std::lock_guard guard(q.lock);
    return q.events.size();
}

void NetworkEvents::Clear() {
    auto& q = Q();
    std::lock_guard guard(q.lock);
    q.events.clear();
}

}  // namespace hollin::net
