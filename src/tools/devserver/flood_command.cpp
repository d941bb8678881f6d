#include "tools/devserver/flood_command.h"

#include <CLI/CLI.hpp>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include <asio/io_context.hpp>
#include <asio/signal_set.hpp>
#include <asio/steady_timer.hpp>

#include "tools/cli/command_line.h"
#include "tools/devserver/flood_server.h"

namespace hollin::devserver {

namespace {

constexpr const char* kFloodHelp = R"(
Every TCP connection gets server frames (i32 length, body) one after the other, without pause, for as
long as it stays open; what the client sends is read and dropped. The first UDP datagram from an
address makes it the target of datagrams sent without pause.

Body number n (1, 2, ... on each connection, and for the datagrams): n as 4 bytes big-endian, then the
byte i % 251 at each offset i from 4 to the body's end, so a client can check that each arrived whole
and in order.

A port of 0 picks a free one. The first line printed is
  hollin-devserver flood: tcp 127.0.0.1:PORT udp 127.0.0.1:PORT
SIGINT, SIGTERM or the end of --seconds stops the server.)";

struct FloodCommandOptions {
    int tcp_port = 0;
    int udp_port = 0;
    std::size_t frame_bytes = 60000;
    std::size_t datagram_bytes = 60000;
    double seconds = 0;
};

int RunFlood(const FloodCommandOptions& o) {
    FloodServerOptions options;
    options.tcp_port = static_cast<std::uint16_t>(o.tcp_port);
    options.udp_port = static_cast<std::uint16_t>(o.udp_port);
    options.frame_bytes = o.frame_bytes;
    options.datagram_bytes = o.datagram_bytes;
    asio::io_context io;
    std::unique_ptr<FloodServer> server;
    try {
        server = std::make_unique<FloodServer>(io, options);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "hollin-devserver flood: %s\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hollin-devserver flood: cannot listen: %s\n", e.what());
        return 1;
    }
    std::printf("hollin-devserver flood: tcp 127.0.0.1:%u udp 127.0.0.1:%u\n",
                static_cast<unsigned>(server->tcp_port()), static_cast<unsigned>(server->udp_port()));
    std::printf("bodies of %zu bytes over TCP, %zu over UDP\n", o.frame_bytes, o.datagram_bytes);
    std::fflush(stdout);
    asio::signal_set signals(io, SIGINT, SIGTERM);
    asio::steady_timer limit(io);
    const auto stop = [&] {
        asio::error_code ignored;
        signals.cancel(ignored);
        limit.cancel();
        server->Stop();
    };
    signals.async_wait([&](const asio::error_code& ec, int) {
        if (!ec) stop();
    });
    if (o.seconds > 0) {
        limit.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(o.seconds)));
        limit.async_wait([&](const asio::error_code& ec) {
            if (!ec) stop();
        });
    }
    io.run();
    return 0;
}

}  // namespace

void AddFloodCommand(CLI::App& app, int& status) {
    auto options = std::make_shared<FloodCommandOptions>();
    CLI::App* flood = app.add_subcommand(
        "flood", "A server on 127.0.0.1 that sends valid messages over TCP and UDP without pause");
    flood->footer(kFloodHelp);
    flood->add_option("--tcp-port", options->tcp_port, "TCP port (0 picks a free one)")
        ->check(cli::WholeNumber(0, 65535))
        ->default_val(0);
    flood->add_option("--udp-port", options->udp_port, "UDP port (0 picks a free one)")
        ->check(cli::WholeNumber(0, 65535))
        ->default_val(0);
    flood->add_option("--frame-bytes", options->frame_bytes, "Body bytes of each TCP message, 4 or more")
        ->check(cli::WholeNumber(4, 2147483647))
        ->capture_default_str();
    flood->add_option("--datagram-bytes", options->datagram_bytes, "Bytes of each UDP datagram, 4 to 65507")
        ->check(cli::WholeNumber(4, 65507))
        ->capture_default_str();
    flood->add_option("--seconds", options->seconds, "Stop after this many seconds (0: when stopped)")
        ->check(cli::Number(0, 1e9))
        ->capture_default_str();
    flood->callback([options, &status] { status = RunFlood(*options); });
}

}  // namespace hollin::devserver
