#pragma once
// The player's --offline and --offline-at FIRST[-LAST]: the game sees the network as gone in the
// frames of the windows (NotReachable from Engine.Application.internetReachability and the Util
// checks built on it) and as the machine's in the others, so a game's handling of a lost and a
// regained network can be tried. The state is set at the start of each frame. Main thread only.

#include <vector>

#include "app/player_options.h"

namespace hollin::app {

class OfflineFeed {
  public:
    explicit OfflineFeed(std::vector<PlayerOptions::OfflineWindow> windows);
    ~OfflineFeed();
    OfflineFeed(const OfflineFeed&) = delete;
    OfflineFeed& operator=(const OfflineFeed&) = delete;

  private:
    void Apply();

    std::vector<PlayerOptions::OfflineWindow> windows_;
    int hook_ = 0;
};

}  // namespace hollin::app
