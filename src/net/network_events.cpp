#include "net/network_events.h"

#include <deque>
#include <iterator>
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
    std::uint64_t generation = 0;  // counts the Clears, so a batch out meanwhile is dropped; guarded by lock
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

/// Moves out the waiters that have room now. Under the lock.
void TakeReadyWaiters(Queue& q, std::vector<std::function<void()>>& ready) {
    if (q.waiters.empty()) return;
    std::erase_if(q.waiters, [&](RoomWaiter& w) {
        if (q.bytes > w.bytes) return false;
        ready.push_back(std::move(w.on_room));
        return true;
    });
}

std::optional<NetworkEvent> NetworkEvents::Take() {
    // A batch of one: the same removal, cost keeping and waking as the dispatch's.
    Batch batch(1, 0, 0, 0);
    std::size_t cost = 0;
    NetworkEvent* next = batch.Next(cost);
    if (!next) return std::nullopt;
    std::optional<NetworkEvent> event(std::move(*next));
    batch.Settle();
    return event;
}

NetworkEvents::Batch::Batch(std::size_t most, std::size_t most_cost, std::size_t taken_before,
                            std::size_t cost_before) {
    auto& q = Q();
    std::lock_guard guard(q.lock);
    generation_ = q.generation;
    std::size_t taken = taken_before;
    std::size_t cost = cost_before;
    while (!q.events.empty() && taken < most && (taken == 0 || cost < most_cost)) {
        cost += q.events.front().Cost();
        ++taken;
        events_.push_back(std::move(q.events.front()));
        q.events.pop_front();
    }
}

NetworkEvents::Batch::~Batch() {
    if (settled_) return;
    auto& q = Q();
    std::lock_guard guard(q.lock);
    // Unwinding: the records left go back, and the waiters wait for the next take, outside any unwinding.
    PutBackLocked();
}

NetworkEvent* NetworkEvents::Batch::Next(std::size_t& cost) {
    if (next_ == events_.size()) return nullptr;
    NetworkEvent& event = events_[next_++];
    cost = event.Cost();
    (event.code == Protocal::UdpMessage ? handed_datagram_cost_ : handed_cost_) += cost;
    return &event;
}

void NetworkEvents::Batch::PutBackLocked() {
    auto& q = Q();
    settled_ = true;
    if (generation_ != q.generation) return;  // cleared meanwhile: the records and their costs are gone
    q.bytes -= handed_cost_;
    q.datagram_bytes -= handed_datagram_cost_;
    q.events.insert(q.events.begin(),
                    std::make_move_iterator(events_.begin() + static_cast<std::ptrdiff_t>(next_)),
                    std::make_move_iterator(events_.end()));
}

void NetworkEvents::Batch::Settle() {
    if (settled_) return;
    auto& q = Q();
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard guard(q.lock);
        PutBackLocked();
        TakeReadyWaiters(q, ready);
    }
    for (std::function<void()>& on_room : ready) on_room();
}

std::size_t NetworkEvents::Count() {
    auto& q = Q();
    std::lock_guard guard(q.lock);
    // Other threads may change the number as soon as the lock is released.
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
        ++q.generation;
        dropped.swap(q.waiters);
    }
}

}  // namespace hollin::net
