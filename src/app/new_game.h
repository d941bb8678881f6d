#pragma once
// `hollin new DIR [--name NAME]`: a new game's project folder, in the layout that hollin-pack packs
// and the editor mode runs, that plays at once with `hollin run --editor --project DIR`: an entry
// script, the UI root it opens panels under, a panel with a label and a button whose click changes
// the label, a replayed-input test with a snapshot, and a short README.

#include "app/player_options.h"

namespace hollin::app {

/// Makes the project. Refuses (status 1, the reason on standard error) a DIR that exists and is not
/// an empty folder, and a name that is empty, longer than 80 bytes or holds control characters
/// (status 2). Prints what it made on standard output.
int CreateNewGame(const NewGameOptions& options);

}  // namespace hollin::app
