#pragma once
// Low-memory warnings at chosen frames. This machine has no operating system that warns a game of
// memory pressure, so the player's `--low-memory-at FRAME` raises the warning at the start of that
// frame, and scripts that free caches on the warning can be driven end to end. Main thread only.

#include <cstdint>
#include <vector>

namespace hollin::app {

class LowMemoryFeed {
  public:
    explicit LowMemoryFeed(std::vector<std::int64_t> frames);
    ~LowMemoryFeed();
    LowMemoryFeed(const LowMemoryFeed&) = delete;
    LowMemoryFeed& operator=(const LowMemoryFeed&) = delete;

  private:
    std::vector<std::int64_t> frames_;
    int hook_ = 0;
};

}  // namespace hollin::app
