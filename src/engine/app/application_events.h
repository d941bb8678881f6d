#pragma once
// Events the application raises for game code: log lines, low-memory warnings, and the answer to an
// advertising-identifier request. Each is delivered on the main thread at the start of a frame
// (Deliver, called by the frame loop), so a listener may log, add or remove listeners, or quit.
//
// Log lines may be written on any thread; they wait in a queue of at most kMaxQueuedLogLines between
// two frames (a flood costs bounded memory; what did not fit is counted and said in one line). Lines a
// log listener writes while it is being told of others are not delivered again, so a listener that
// logs what it hears cannot feed itself. Nothing is queued while no log listener exists.
//
// Low memory: this machine has no operating system warning, so the player raises it when asked to
// (RaiseLowMemory); listeners are told once per raise. The advertising identifier: a headless device
// has none, and answers as a device with ad tracking limited does — an empty identifier, tracking off.

#include <cstddef>
#include <functional>
#include <string>

#include "engine/base/log.h"

namespace hollin::engine {

class ApplicationEvents {
  public:
    static constexpr std::size_t kMaxQueuedLogLines = 1000;

    using LogListener = std::function<void(LogLevel level, const std::string& text)>;
    static int AddLogListener(LogListener listener);
    static void RemoveLogListener(int id);

    static int AddLowMemoryListener(std::function<void()> listener);
    static void RemoveLowMemoryListener(int id);
    /// Tells the low-memory listeners at the next delivery.
    static void RaiseLowMemory();

    using AdvertisingIdCallback =
        std::function<void(const std::string& id, bool tracking_enabled, const std::string& error)>;
    /// Accepts the request (true) and answers at the next delivery.
    static bool RequestAdvertisingIdentifier(AdvertisingIdCallback callback);

    /// Tells every listener what happened since the last delivery. Main thread; the frame loop calls it.
    static void Deliver();
};

}  // namespace hollin::engine
