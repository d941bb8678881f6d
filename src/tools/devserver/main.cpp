// hollin-devserver: development servers on 127.0.0.1 for trying a game's scripts. One program, one
// subcommand per server (each in its own file).

#include <CLI/CLI.hpp>

#include "tools/cli/command_line.h"
#include "tools/devserver/flood_command.h"
#include "tools/devserver/game_command.h"
#include "tools/devserver/patch_command.h"

namespace {
constexpr const char* kDescription =
    R"(hollin-devserver: servers on 127.0.0.1 for trying a Hollin game's scripts.

  hollin-devserver patch DIR [--port N] [--fault PATTERN=ACTION[,TIMES]]... [--stall-seconds S] [--quiet]
      a hollin-pack --patch-out folder over HTTP, with faults on demand
  hollin-devserver game [--tcp-port N] [--udp-port N] [--rules FILE] [--handshake] [--connections N]
      the game server's frame format over TCP, checked and answered; UDP datagrams answered
  hollin-devserver flood [--tcp-port N] [--udp-port N] [--frame-bytes N] [--datagram-bytes N] [--seconds S]
      valid messages over TCP and UDP without pause, to see how a game copes with a server that outruns it

Run "hollin-devserver SUBCOMMAND --help" for the details of one, "hollin-devserver --version" for
the program's version.)";
}  // namespace

int main(int argc, char** argv) {
    hollin::cli::CommandLine line("hollin-devserver", kDescription);
    line.AddVersionFlag();
    line.RequireCommand();
    int status = 0;
    // Each server runs inside its command's callback, that is inside Parse.
    hollin::devserver::AddPatchCommand(line.app(), status);
    hollin::devserver::AddGameCommand(line.app(), status);
    hollin::devserver::AddFloodCommand(line.app(), status);
    if (const auto usage = line.Parse(argc, argv)) return *usage;
    return status;
}
