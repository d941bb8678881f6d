#include "net/network_events.h"

#include <deque>
#include <mutex>
#include <utility>

#include "engine/base/process_local.h"
#include "net/network_limits.h"
#include "net/protocal.h"

namespace hollin::net {

namespace {
struct RoomWaiter {
    std::size_t bytes;
    std::function<void()> on_room;
};

struct Queue {
    std::mutex lock;                  // m_lockObject
    std::deque<NetworkEvent> events;  // mEvents; guarded by lock
    std::size_t bytes = 0;            // the cost of the records other than datagrams; guarded by lock
    std::size_t datagram_bytes = 0;   // the cost of the datagrams; guarded by lock
    std::vector<RoomWaiter> waiters;  // guarded by lock
};

// A reboot keeps the queue; a reset of the process state empties it.
Queue& Q() {
    static engine::ProcessLocal<Queue> queue{engine::ProcessState::Stage::Host,
                                             [](Queue&) { NetworkEvents::Clear(); }};
    return *queue;
}

std::size_t& CounterOf(Queue& q, const NetworkEvent& event) {
    return event.code == Protocal::UdpMessage ? q.datagram_bytes : q.bytes;
}
}  // namespace

std::string NetworkEvent::ToString() const {
    std::string text = std::to_string(code);
    if (data) text += " (" + std::to_string(data->size()) + " bytes)";
    return text;
}

std::size_t NetworkEvent::Cost() const {
    return (data ? data->size() : 0) + NetworkLimits::kRecordOverhead;
}

void NetworkEvents::Add(NetworkEvent event) {
    auto& q = Q();
    std::lock_guard guard(q.lock);
    CounterOf(q, event) += event.Cost();
    q.events.push_back(std::move(event));
}

void NetworkEvents::AddAll(std::vector<NetworkEvent>& events) {
    if (events.empty()) return;
    auto& q = Q();
    {
        std::lock_guard guard(q.lock);
        for (NetworkEvent& event : events) {
            CounterOf(q, event) += event.Cost();
            q.events.push_back(std::move(event));
        }
    }
    events.clear();
}

bool NetworkEvents::AddDatagram(std::vector<std::uint8_t> bytes, std::size_t bound, bool& was_empty) {
    NetworkEvent event{Protocal::UdpMessage, std::move(bytes)};
    const std::size_t cost = event.Cost();
    auto& q = Q();
    std::lock_guard guard(q.lock);
    was_empty = q.events.empty();
    if (q.datagram_bytes + cost > bound) return false;
    q.datagram_bytes += cost;
    q.events.push_back(std::move(event));
    return true;
}

std::optional<NetworkEvent> NetworkEvents::Take() {
    auto& q = Q();
    std::vector<std::function<void()>> ready;
    std::optional<NetworkEvent> event;
    {
        std::lock_guard guard(q.lock);
        if (q.events.empty()) return std::nullopt;
        event.emplace();
        event->code = q.events.front().code;
        event->data.swap(q.events.front().data);
        q.events.pop_front();
        CounterOf(q, *event) -= event->Cost();
        if (!q.waiters.empty()) {
            std::erase_if(q.waiters, [&](RoomWaiter& w) {
                if (q.bytes > w.bytes) return false;
                ready.push_back(std::move(w.on_room));
                return true;
            });
        }
    }
    for (std::function<void()>& on_room : ready) on_room();
    return event;
}

std::size_t NetworkEvents::Count() {
    auto& q = Q();
    std::lock_guard guard(q.lock);
    return q.events.size();
}

std::size_t NetworkEvents::QueuedBytes() {
    auto& q = Q();
    std::lock_guard guard(q.lock);
    return q.bytes;
}

std::size_t NetworkEvents::QueuedDatagramBytes() {
    auto& q = Q();
    std::lock_guard guard(q.lock);
    return q.datagram_bytes;
}

void NetworkEvents::WhenAtMost(std::size_t bytes, std::function<void()> on_room) {
    auto& q = Q();
    {
        std::lock_guard guard(q.lock);
        if (q.bytes > bytes) {
            q.waiters.push_back({bytes, std::move(on_room)});
            return;
        }
    }
    on_room();
}

void NetworkEvents::Clear() {
    auto& q = Q();
    std::vector<RoomWaiter> dropped;
    {
        std::lock_guard guard(q.lock);
        q.events.clear();
        q.bytes = 0;
        q.datagram_bytes = 0;
        dropped.swap(q.waiters);
    }
}

}  // namespace hollin::net
