#pragma once
// The "flood" subcommand of hollin-devserver: a server on 127.0.0.1 that sends valid messages without
// pause, to see how a game copes with a server that outruns it.

namespace CLI {
class App;
}

namespace hollin::devserver {

/// Adds "flood" to the program's subcommands; when it is chosen, the parse is followed by a run of the
/// server (the callback returns only when the server stops, with the program's exit status in `status`).
void AddFloodCommand(CLI::App& app, int& status);

}  // namespace hollin::devserver
