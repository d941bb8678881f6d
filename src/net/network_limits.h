#pragma once
// What the network may hold and do per frame, so that a server sending without pause cannot grow the
// player without bound or starve its frame loop.
//
// Received bytes wait in the network event queue (network_events.h) until the per-frame dispatch
// hands them to the scripts. The TCP client stops reading while its queued messages and its partial
// frame hold `receive_buffer_bytes` or more (and reads again once dispatch has taken the queue below
// half of it): the server is then slowed by TCP itself, nothing is dropped and the order is kept. The
// UDP worker cannot slow its sender: a datagram that would take the queued datagrams past the same
// bound is dropped and counted. Each queued record counts its bytes and kRecordOverhead, what a
// record costs besides its bytes, so a flood of empty messages is bounded too.
//
// Process-wide settings, read on any thread; set them at start-up or in a test (a reset of the process
// state restores the defaults).

#include <cstddef>

#include "engine/base/limit_setting.h"

namespace hollin::net {

struct NetworkLimits {
    /// Bytes received and not yet dispatched to scripts, for the TCP connection and for the UDP
    /// channel each: build setting HOLLIN_NET_RECEIVE_BUFFER (default 8 MiB, some hundred game
    /// messages of 60 kB or a hundred thousand small ones). A message longer than this still comes
    /// whole: the client reads on while nothing else waits.
    static engine::LimitSetting<std::size_t> receive_buffer_bytes;
    /// Bytes the TCP client reads in one turn of the main I/O context (engine/base/main_io.h), that is
    /// in one frame's poll: 1 MiB. The rest waits in the socket for the next turn.
    static inline engine::LimitSetting<std::size_t> read_bytes_per_turn{std::size_t{1} << 20,
                                                                        engine::ProcessState::Stage::Host};
    /// Records dispatched to Network.OnSocket in one frame: 1000; the rest go on the next frame.
    static inline engine::LimitSetting<std::size_t> dispatch_per_frame{1000,
                                                                       engine::ProcessState::Stage::Host};
    /// Bytes of records dispatched in one frame: 4 MiB (the frame's first record goes whatever its
    /// size); the rest go on the next frame.
    static inline engine::LimitSetting<std::size_t> dispatch_bytes_per_frame{
        std::size_t{4} << 20, engine::ProcessState::Stage::Host};

    /// What a queued record costs besides its bytes.
    static constexpr std::size_t kRecordOverhead = 64;
};

}  // namespace hollin::net
