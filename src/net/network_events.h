#pragma once
// The network event queue: records of (event code, optional bytes) waiting for the per-frame dispatch.
//
// The queue and its lock belong to the process, not to a network manager: they exist from first use to
// the end of the process, so events queued while no manager exists (during a reboot) are dispatched by
// the next one. Producers are the main thread (the TCP client, scripts) and the UDP receive worker;
// the consumer is the main thread. The lock is held only to append records or to remove them (one, or
// a dispatch's batch), never while a record is dispatched. Records leave in the order in which they were
// added.
//
// The queue keeps count of what it holds, for the bounds of network_limits.h: the cost of each record
// (its bytes and NetworkLimits::kRecordOverhead), summed for the datagrams (UdpMessage) and for every
// other record. Datagrams are added only while they fit their bound (AddDatagram); the TCP client
// bounds itself by reading no further (socket_client.h) and asks to hear when the queue has room again.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace hollin::net {

/// One event: a Protocal code and its bytes (absent for events without data).
struct NetworkEvent {
    std::int32_t code = 0;
    std::optional<std::vector<std::uint8_t>> data;

    /// "<code>" or "<code> (<n> bytes)", for message texts.
    std::string ToString() const;
    /// What the record costs in the queue: its bytes and NetworkLimits::kRecordOverhead.
    std::size_t Cost() const;
};

class NetworkEvents {
  public:
    /// Appends a record. Any thread.
    static void Add(NetworkEvent event);
    static void Add(std::int32_t code, std::optional<std::vector<std::uint8_t>> data = std::nullopt) {
        Add(NetworkEvent{code, std::move(data)});
    }
    /// Appends every record of `events`, in order, under one lock, and empties `events` (its capacity
    /// is kept for the next batch). Any thread.
    static void AddAll(std::vector<NetworkEvent>& events);
    /// Appends a UdpMessage record with `bytes` unless the datagrams queued would then cost more than
    /// `bound`. Returns whether it was added, and in `was_empty` whether the queue was empty before.
    /// Any thread.
    static bool AddDatagram(std::vector<std::uint8_t> bytes, std::size_t bound, bool& was_empty);
    /// Removes the oldest record; empty when there is none. Any thread (the dispatch runs on the main one).
    static std::optional<NetworkEvent> Take();
    class Batch;
    /// Records waiting now. Any thread.
    static std::size_t Count();
    /// What the records waiting now cost, datagrams left out. Any thread.
    static std::size_t QueuedBytes();
    /// What the datagrams waiting now cost. Any thread.
    static std::size_t QueuedDatagramBytes();
    /// Runs `on_room` once, on the thread that takes a record, as soon as QueuedBytes() is at most
    /// `bytes` (at once, on this thread, when it is already). It runs outside the lock. Main thread only.
    static void WhenAtMost(std::size_t bytes, std::function<void()> on_room);
    /// Drops every record and every waiting WhenAtMost (tests; a fresh player).
    static void Clear();
};

/// The records one dispatch takes, moved out of the queue under one lock: the oldest ones, at most
/// `most` in all counting `taken_before`, and past the first of the frame only while the cost taken so
/// far (`cost_before` and this batch's) is below `most_cost`. Their cost stays counted in the queue
/// until the batch settles, so every bound holds as if they were still queued. Settling (Settle, or
/// the destructor) ends each record that Next handed out and puts the rest back at the front of the
/// queue, in order; records dropped by Clear meanwhile are not put back. Main thread only; one batch at
/// a time.
class NetworkEvents::Batch {
  public:
    Batch(std::size_t most, std::size_t most_cost, std::size_t taken_before, std::size_t cost_before);
    /// Settles without waking the room waiters: the next take or settle runs them.
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    bool empty() const { return events_.empty(); }
    /// The next record, now the dispatch's to consume; null once the batch is used up. `cost` is what it
    /// counted for in the queue (before its bytes are taken).
    NetworkEvent* Next(std::size_t& cost);
    /// Ends the records handed out and puts the rest back; runs the room waiters that now have room.
    void Settle();

  private:
    /// Settles the records with the queue's lock held.
    void PutBackLocked();

    std::vector<NetworkEvent> events_;
    std::size_t next_ = 0;
    std::size_t handed_cost_ = 0;           // of the records handed out, datagrams left out
    std::size_t handed_datagram_cost_ = 0;  // of the datagrams handed out
    std::uint64_t generation_ = 0;          // of the queue when taken: a Clear since drops the batch
    bool settled_ = false;
};

}  // namespace hollin::net
