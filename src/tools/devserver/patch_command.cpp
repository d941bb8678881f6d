#include "tools/devserver/patch_command.h"

#include <pthread.h>
#include <signal.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tools/cli/command_line.h"
#include "tools/devserver/patch_server.h"

namespace hollin::devserver {

namespace {

constexpr const char* kPatchHelp = R"(
Serves DIR, a folder written by "hollin-pack SRC --out OUT --patch-out DIR", over HTTP on 127.0.0.1:
GET and HEAD of every file below it, with byte ranges. Paths that would leave DIR are refused (403).
A player fetches DIR's files.txt from AppConst.PatchServer + AppConst.PatchPath + its platform folder,
so a script that sets Hollin.AppConst.PatchServer to the printed URL updates from here.

Faults, to try a bad network by hand (--fault, repeatable; the first that matches decides):
  PATTERN=ACTION[,TIMES]   PATTERN a glob over the path below DIR ("*" matches "/" too);
                           TIMES limits the fault to the first TIMES matching requests
  ACTION 404, 500, ...     answer with that status
         reset             send half the body, then drop the connection
         stall             send the headers, then nothing for --stall-seconds, then drop
         corrupt           send the body with one byte changed (its MD5 no longer matches)
For example: --fault 'files.txt=503,2' --fault 'lua/*=reset,1' --fault '*.unity3d=stall,3'

The first line printed is
  hollin-devserver patch: serving DIR at http://127.0.0.1:PORT/
then one line per request (unless --quiet). SIGINT or SIGTERM stops the server.)";

struct PatchCommandOptions {
    std::string dir;
    int port = 0;
    std::vector<std::string> faults;
    double stall_seconds = 120;
    bool quiet = false;
};

void PrintLine(const std::string& line) {
    static std::mutex mu;  // lines come from the serving threads; a lock, no per-run state
    std::lock_guard lock(mu);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Returns 2 for a malformed fault, 1 when the server cannot be set up or started, and 0 after a
// stop signal. Faults are parsed first, before a socket or thread exists.
int RunPatch(const PatchCommandOptions& o) {
    PatchServerOptions options;
    options.dir = o.dir;
    options.port = o.port;
    // Fractions of a second are kept down to the millisecond: 0.5 becomes 500, and 1.2345 is cut
    // to 1234.
    options.stall_for = std::chrono::milliseconds(static_cast<long long>(o.stall_seconds * 1000));
    if (!o.quiet) options.log = PrintLine;
    try {
        for (const std::string& f : o.faults) options.faults.push_back(ParsePatchFault(f));
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "hollin-devserver patch: --fault: %s\n", e.what());
        return 2;
    }
    // The signals are taken by sigwait below; the serving threads inherit the mask.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    // Must come before Start: a thread created earlier would keep the signals unblocked, and their
    // default action would end the process before sigwait could take them.
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
    std::unique_ptr<PatchServer> server;
    try {
        // The options are moved away here, so the messages below read from o instead.
        server = std::make_unique<PatchServer>(std::move(options));
        server->Start();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hollin-devserver patch: %s\n", e.what());
        return 1;
    }
    // Printed after Start because Url needs the port that was really bound, which differs from the
    // option when that is 0.
    PrintLine("hollin-devserver patch: serving " + o.dir + " at " + server->Url());
    int signal = 0;
    sigwait(&stop_signals, &signal);
    PrintLine("signal " + std::to_string(signal) + "; stopping");
    server->Stop();
    return 0;
}

}  // namespace

void AddPatchCommand(CLI::App& app, int& status) {
    auto options = std::make_shared<PatchCommandOptions>();
    CLI::App* patch = app.add_subcommand(
        "patch", "The patch server on 127.0.0.1: a hollin-pack --patch-out folder over HTTP, with faults");
    patch->footer(kPatchHelp);
    patch->add_option("DIR", options->dir, "The folder to serve")->required()->check(CLI::ExistingDirectory);
    patch->add_option("--port", options->port, "TCP port (0 picks a free one)")
        ->check(cli::WholeNumber(0, 65535))
        ->default_val(0);
    patch->add_option("--fault", options->faults, "PATTERN=ACTION[,TIMES]: a fault on matching paths");
    patch->add_option("--stall-seconds", options->stall_seconds, "How long a stalled response stays silent")
        ->check(cli::Number(0.001, 86400))
        ->default_val(120);
    patch->add_flag("--quiet", options->quiet, "Print only the first line");
    patch->callback([options, &status] { status = RunPatch(*options); });
}

}  // namespace hollin::devserver
