#pragma once
// Finite I/O in flight, and the unthrottled frame loop's wait for it.
//
// A finite piece of I/O (a web request, a file or bundle read, a connect attempt) opens a token when
// it starts and closes it once its result is ready for the main thread: queued by a worker, or
// delivered by a handler of the main I/O context. An open socket's standing read opens none, so an
// idle connection never holds a frame.
//
// Run unthrottled, the frame loop does not start a frame while a token is open, so a request sent in
// frame N is seen in frame N+1 on a fast release build and a slow sanitizer build alike. The hold is
// bounded per token: once a token has held the loop for the hold limit (wall clock) it stops holding
// and completes whenever it completes, so a stalled server slows the game once, not every frame.
//
// Holds are timed on the pause clock (pause_clock.h): the time a debugger holds the game does not
// count against them.
//
// Open and Close may be called from any thread; the waits run on the main thread.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace hollin::engine {

class PendingIo {
  public:
    using Clock = std::chrono::steady_clock;
    /// How long one piece of I/O may hold the unthrottled loop, unless the player is told otherwise.
    static constexpr std::chrono::milliseconds kDefaultHoldLimit{10'000};

    /// Closes its piece of I/O when destroyed, unless closed or moved from before.
    class Token {
      public:
        Token() = default;
        Token(Token&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
        Token& operator=(Token&& other) noexcept;
        Token(const Token&) = delete;
        Token& operator=(const Token&) = delete;
        ~Token() { Close(); }
        /// The result is ready for the main thread. Any thread; idempotent.
        void Close();
        bool IsOpen() const { return id_ != 0; }

      private:
        friend class PendingIo;
        explicit Token(uint64_t id) : id_(id) {}
        uint64_t id_ = 0;
    };

    /// Opens a token; `what` names the I/O in warnings (a URL, a host and port).
    static Token Open(std::string what);

    /// While one lives, tokens opened on this thread do not hold the wait that is running: they
    /// hold from the next one on. For I/O that the wait itself starts between frames (a download
    /// queue refilling its slots as transfers end), which would otherwise keep the frame from ever
    /// starting; such I/O is seen from the frame after next.
    class DeferScope {
      public:
        DeferScope();
        ~DeferScope();
        DeferScope(const DeferScope&) = delete;
        DeferScope& operator=(const DeferScope&) = delete;
    };

    /// Blocks, running the main I/O context's handlers, until no open token holds the loop: each
    /// is closed or has held it for the hold limit. Warns once for each token that reaches the
    /// limit. `between`, when given, runs after every wake-up (the frame loop pumps finished web
    /// transfers there). Main thread only.
    static void WaitForHolders(void (*between)() = nullptr);

    /// Tokens open now.
    static std::size_t OpenCount();
    /// What the open tokens name, oldest first (for the end-of-run report).
    static std::vector<std::string> OpenNames();

    static void SetHoldLimit(std::chrono::milliseconds limit);
    static std::chrono::milliseconds HoldLimit();
};

}  // namespace hollin::engine
