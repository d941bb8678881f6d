#pragma once
// The "patch" subcommand of hollin-devserver: the patch server on 127.0.0.1 (patch_server.h).

namespace CLI {
class App;
}

namespace hollin::devserver {

/// Adds "patch" to the program's subcommands; when it is chosen, the parse is followed by a run of
/// the server (the callback returns only when the server stops, with the program's exit status in
/// `status`).
void AddPatchCommand(CLI::App& app, int& status);

}  // namespace hollin::devserver
