#pragma once
// The web workers: one background thread that owns a curl multi handle and every transfer to a
// server, and one that reads local files (file:// GETs, without curl: file_transfer.h).
//
// The main thread only starts requests (WebRequest::Send) and observes completion. Finished
// transfers wait in one queue until the main thread calls PumpCompletions(), once per frame from the
// frame loop (tests call it themselves, or use the blocking waits below), or PumpBetweenFrames(),
// which the frame loop calls while it waits for the next frame. Each worker starts with the first
// request it serves and runs until Shutdown() or the end of the process.
//
// Every function here runs on the main thread.

#include <chrono>
#include <cstddef>
#include <functional>

#include "engine/base/object.h"

namespace hollin::engine {

class WebRequest;

class WebClient {
  public:
    /// Makes finished transfers visible: sets their requests done and runs their completion
    /// handlers, in the order the transfers finished.
    static void PumpCompletions();
    /// The same between frames (the frame loop calls it while it waits): sets finished requests
    /// done and runs only the handlers sent with HandlerTiming::AsSoonAsDone; the others wait for
    /// the next PumpCompletions, in order. A request such a handler sends does not hold the wait it
    /// was sent in (pending_io.h): it holds the next frame's.
    static void PumpBetweenFrames();

    /// Pumps until every sent request is done, or `timeout` passes. True when all are done.
    static bool WaitAll(std::chrono::milliseconds timeout);
    /// Pumps until `done()` holds, or `timeout` passes. Returns done().
    static bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

    /// Requests sent and not yet done.
    static std::size_t Outstanding();
    /// How often the current worker slept out its whole fallback time-out while transfers were
    /// running: each is a transfer left waiting when nothing woke the worker (tests).
    static std::size_t UnwokenSleeps();

    /// Caps open connections per host (0: no cap, the default); further transfers to that host
    /// queue inside the worker. Takes effect for transfers started afterwards.
    static void SetMaxHostConnections(long count);

    /// Stops the worker. Transfers still running complete with the error
    /// "aborted: the web client was shut down", and their handlers run before this returns. A
    /// later Send starts a new worker.
    static void Shutdown();

  private:
    friend class WebRequest;
    static void Start(Ref<WebRequest> request);
};

}  // namespace hollin::engine
