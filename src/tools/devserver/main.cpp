// hollin-devserver: development servers on 127.0.0.1 for trying a game's scripts. One program, one
// subcommand per server (each in its own file).

#include <CLI/CLI.hpp>

#include "tools/devserver/game_command.h"

namespace {
constexpr const char* kDescription =
    R"(hollin-devserver: servers on 127.0.0.1 for trying a Hollin game's scripts.

  hollin-devserver game [--tcp-port N] [--udp-port N] [--rules FILE] [--handshake] [--connections N]
      the game server's frame format over TCP, checked and answered; UDP datagrams answered

Run "hollin-devserver SUBCOMMAND --help" for the details of one.)";
}  // namespace

int main(int argc, char** argv) {
    CLI::App app(kDescription, "hollin-devserver");
    app.require_subcommand(1);
    int status = 0;
    hollin::devserver::AddGameCommand(app, status);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    return status;
}
