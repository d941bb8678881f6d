#include "tools/devserver/game_command.h"

#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include <asio/io_context.hpp>
#include <asio/signal_set.hpp>

#include "net/frame_format.h"
#include "tools/cli/command_line.h"
#include "tools/devserver/game_server.h"

namespace hollin::devserver {

namespace {

// Shown below the option list in the subcommand's help. The raw string lets the quotes and
// backslashes of the BYTES line stand as they are typed.
constexpr const char* kGameHelp = R"(
Frames: the client sends u16 length (8 + body), u32 checksum, u32 sequence ID, body; the server sends
i32 length, body (all big-endian). Every client frame's checksum and sequence ID are checked and the
outcome is logged; each body is answered by the reply rules (--rules; without them, echoed).

Handshake (--handshake), one message each step, 64-bit values as 8 bytes least significant first:
  server: challenge (8 random bytes)
  client: Crypt.DhExchange(client_key)
  server: Crypt.DhExchange(server_key)         secret = Crypt.DhSecret(other exchange, own key)
  client: Crypt.Hmac64(challenge, secret)
  server: Crypt.DesEncode(secret, "OK"), or "REFUSED" in plain and the connection closes
afterwards every body both ways is Crypt.DesEncode(secret, body).

Rules file: one rule a line, '#' starts a comment line.
  MATCH => ACTION [; ACTION]...
  MATCH:  connect | * | = BYTES | ^ BYTES   (on connect, any message, exactly, starting with)
  ACTION: echo | send BYTES | close | drop
  BYTES:  hexadecimal pairs ("00 0b 68 69") or "quoted text" with \" \\ \n \t \xHH
The first matching rule decides; unmatched messages are echoed. UDP datagrams get the same rules.

A port of 0 picks a free one. The first line printed is
  hollin-devserver game: tcp 127.0.0.1:PORT udp 127.0.0.1:PORT
then one line per event. SIGINT or SIGTERM stops the server.)";

// The ports are plain ints so that the range check sees the number as typed; in 16 bits, 65536
// would already have turned into 0.
struct GameCommandOptions {
    int tcp_port = 0;
    int udp_port = 0;
    std::string rules;
    bool handshake = false;
    int connections = 0;
};

// The flush matters when stdout is a pipe: a program that starts the server can read the port line
// at once, not when the buffer fills.
void PrintLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int RunGame(const GameCommandOptions& o) {
    GameServerOptions options;
    // Nothing is lost in these casts, since the option checks limit both ports to 0 through 65535.
    options.tcp_port = static_cast<std::uint16_t>(o.tcp_port);
    options.udp_port = static_cast<std::uint16_t>(o.udp_port);
    options.handshake = o.handshake;
    options.connections = o.connections;
    try {
        if (!o.rules.empty()) options.rules = ReplyRules::Load(o.rules);
    } catch (const RulesError& e) {
        std::fprintf(stderr, "hollin-devserver game: %s\n", e.what());
        return 2;
    }
    // Taken now because `options` is moved into the server before the count is printed.
    const std::size_t rule_count = options.rules.size();
    // `io`, `signals` and `server` are declared in this order so that they are destroyed in
    // reverse: the server's destructor may still call on_stop, which uses `signals`.
    asio::io_context io;
    // Once the server stops (a signal, or the last of --connections), nothing else keeps `io` running.
    asio::signal_set signals(io, SIGINT, SIGTERM);
    // Cancelling completes the pending wait with an error, so its handler returns without logging
    // a signal.
    options.on_stop = [&signals] {
        asio::error_code ignored;
        signals.cancel(ignored);
    };
    std::unique_ptr<GameServer> server;
    try {
        server = std::make_unique<GameServer>(io, std::move(options), PrintLine);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hollin-devserver game: cannot listen: %s\n", e.what());
        return 1;
    }
    // The ports are read back from the open sockets, so an option of 0 shows up here as the port
    // the system picked.
    PrintLine("hollin-devserver game: tcp 127.0.0.1:" + std::to_string(server->tcp_port()) +
              " udp 127.0.0.1:" + std::to_string(server->udp_port()));
    PrintLine("frame check addend " + std::to_string(net::frame::CheckAddend()) + ", " +
              std::to_string(rule_count) + " reply rule(s), handshake " + (o.handshake ? "on" : "off"));
    // Capturing `server` by reference works because the handler runs only inside io.run() below,
    // while the locals of this function are alive.
    signals.async_wait([&](const asio::error_code& ec, int signal) {
        if (ec) return;
        PrintLine("signal " + std::to_string(signal) + "; stopping");
        server->Stop();
    });
    // Returns once no asynchronous work is left: the sockets are closed, the signal wait is over
    // and the handlers still queued have run.
    io.run();
    return 0;
}

}  // namespace

void AddGameCommand(CLI::App& app, int& status) {
    auto options = std::make_shared<GameCommandOptions>();
    CLI::App* game = app.add_subcommand(
        "game", "The game server on 127.0.0.1: client frames checked and answered, the login handshake, UDP");
    game->footer(kGameHelp);
    game->add_option("--tcp-port", options->tcp_port, "TCP port (0 picks a free one)")
        ->check(cli::WholeNumber(0, 65535))
        ->default_val(0);
    game->add_option("--udp-port", options->udp_port, "UDP port (0 picks a free one)")
        ->check(cli::WholeNumber(0, 65535))
        ->default_val(0);
    game->add_option("--rules", options->rules, "Reply rules file (default: echo every message)")
        ->check(CLI::ExistingFile);
    game->add_flag("--handshake", options->handshake, "Run the login handshake, then encrypt every body");
    game->add_option("--connections", options->connections,
                     "Stop after this many TCP connections ended (0: never)")
        ->check(cli::WholeNumber(0, 1000000000))
        ->default_val(0);
    game->callback([options, &status] { status = RunGame(*options); });
}

}  // namespace hollin::devserver
