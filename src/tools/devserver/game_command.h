#pragma once
// The "game" subcommand of hollin-devserver: a reference game server on 127.0.0.1 for trying scripts.

namespace CLI {
class App;
}

namespace hollin::devserver {

/// Adds "game" to the program's subcommands; when it is chosen, the parse is followed by a run of the
/// server (the callback returns only when the server stops, with the program's exit status in `status`).
void AddGameCommand(CLI::App& app, int& status);

}  // namespace hollin::devserver
