#pragma once
// Boots the game and runs the frame loop.

#include "app/player_options.h"

namespace hollin::app {

/// Sets up the engine from the options, registers everything the host provides, loads the first
/// scene and runs until the scripts quit or a limit is reached. Returns the process exit status.
int RunPlayer(const PlayerOptions& options);

}  // namespace hollin::app
