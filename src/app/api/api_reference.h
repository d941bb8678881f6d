#pragma once
// `hollin api --markdown DIR --luals DIR`: the script API reference, written from the class registry
// itself. It makes a script state, registers what the player registers (every subsystem's script
// faces, the lazily built classes too) with the registry recording each class's members, describes it
// (api_model.h) and writes the files (api_render.h). A folder is filled with the files of its kind
// (".md", ".lua"); files of that kind left from an older reference are removed, nothing else is, and a
// symbolic link is never followed. An unchanged file is not written again.

#include "app/player_options.h"

namespace hollin::app {

/// Writes what the options ask for; the process's exit status (1 when a file could not be written).
int WriteApiReference(const ApiOptions& options);

}  // namespace hollin::app
