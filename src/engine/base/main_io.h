#pragma once
// The main thread's I/O context: the one Asio context whose handlers (socket connects, reads, writes
// and timers) run on the main thread, and the place where the frame loop sleeps between frames.
//
// The frame loop polls it at the start of every frame and blocks in it while it waits, so a handler
// never runs on another thread. Other threads never run it: they only Wake() it, which makes a
// blocked wait return so the loop can look again (the web worker does this when a transfer ends).
//
// A work guard keeps the context from stopping when it runs out of handlers, so a poll after an idle
// frame still runs new work.
//
// Turns: each Poll and each RunOneUntil is one turn of the context. Work handed to RunNextTurn runs
// at the start of the next turn, never in the one that asked for it: a socket that has read its share
// of a turn waits there, so the frame's poll ends even while a peer sends without pause.

#include <chrono>
#include <cstdint>
#include <functional>

namespace asio {
class io_context;
}

namespace hollin::engine {

class MainIo {
  public:
    using Clock = std::chrono::steady_clock;

    /// The context; main thread only (post and dispatch to it from anywhere).
    static asio::io_context& Context();
    /// Runs every handler that is ready, without blocking. Main thread only.
    static void Poll();
    /// Runs handlers until one has run or `deadline` passes. Main thread only.
    static void RunOneUntil(Clock::time_point deadline);
    /// Makes a blocked RunOneUntil return. Any thread.
    static void Wake();
    /// The number of the turn now running or last run (main thread only).
    static std::uint64_t Turn();
    /// Runs `work` on the main thread at the start of the next turn, before its handlers. Main thread
    /// only. Like the context's handlers, work left by an earlier run runs at the next turn; it holds
    /// what it needs itself.
    static void RunNextTurn(std::function<void()> work);
};

}  // namespace hollin::engine
