#pragma once
// The network event queue: records of (event code, optional bytes) waiting for the per-frame dispatch.
//
// The queue and its lock belong to the process, not to a network manager: they exist from first use to
// the end of the process, so events queued while no manager exists (during a reboot) are dispatched by
// the next one. Producers are the main thread (the TCP client, scripts) and the UDP receive worker;
// the consumer is the main thread. The lock is held only to append or to remove one record, never while
// a record is dispatched. Records leave in the order in which they were added.

#include <cstddef>
#include <cstdint>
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
};

class NetworkEvents {
  public:
    /// Appends a record. Any thread.
    static void Add(NetworkEvent event);
    static void Add(std::int32_t code, std::optional<std::vector<std::uint8_t>> data = std::nullopt) {
        Add(NetworkEvent{code, std::move(data)});
    }
    /// Removes the oldest record; empty when there is none. Any thread (the dispatch runs on the main one).
    static std::optional<NetworkEvent> Take();
    /// Records waiting now. Any thread.
    static std::size_t Count();
    /// Drops every record (tests; a fresh player).
    static void Clear();
};

}  // namespace hollin::net
