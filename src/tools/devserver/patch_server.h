#pragma once
// The patch server for development: serves a folder (as `hollin-pack --patch-out` writes it) over
// HTTP on 127.0.0.1, with faults on demand, so a developer or a test can watch a player update from
// it over a bad network.
//
// GET and HEAD of any file below the folder, with byte ranges. A path that would leave the folder
// (a "..", "." or empty segment, a backslash, a NUL, a drive, a link pointing outside) is refused with
// 403; what is not a file is 404. Faults apply to the requests whose path (below the folder, without
// the leading "/") matches a glob pattern, where "*" also matches "/":
//   a status code   the request is answered with that status and a short body;
//   reset           the headers and the first half of the body go out, then the connection is dropped;
//   stall           the headers go out, then nothing until the stall time passes (or the server
//                   stops), then the connection is dropped;
//   corrupt         the whole body goes out with one byte changed (an empty file gets one byte).
// A fault may be limited to the first N matching requests; the first fault that matches decides.
//
// The server runs on threads of its own; every public function may be called from any thread.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hollin::devserver {

struct PatchFault {
    enum class Kind { Status, Reset, Stall, Corrupt };
    std::string pattern;
    Kind kind = Kind::Status;
    int status = 0;  // for Kind::Status
    int times = -1;  // how many matching requests get it; -1: every one
};

/// Reads "PATTERN=ACTION[,TIMES]": ACTION is a status code from 100 to 599, "reset", "stall" or
/// "corrupt"; TIMES a positive count. Throws std::invalid_argument saying what is wrong.
PatchFault ParsePatchFault(std::string_view text);

/// The file below `root` (a canonical folder) that a request's `path` (without its leading "/") names,
/// links followed; nothing when the path would leave the folder.
std::optional<std::filesystem::path> ResolveServedPath(const std::filesystem::path& root,
                                                       std::string_view path);

struct PatchServerOptions {
    std::filesystem::path dir;
    int port = 0;  // 0: one the system picks
    std::vector<PatchFault> faults;
    /// How long a stalled response stays silent before its connection is dropped.
    std::chrono::milliseconds stall_for{std::chrono::minutes(2)};
    /// Serving threads. Each kept-alive connection holds one, so this caps the connections served at
    /// once; a player opens up to 51.
    int threads = 64;
    /// Receives one line per request; may be empty.
    std::function<void(const std::string&)> log;
};

class PatchServer {
  public:
    /// Throws std::runtime_error when the folder does not exist.
    explicit PatchServer(PatchServerOptions options);
    ~PatchServer();
    PatchServer(const PatchServer&) = delete;
    PatchServer& operator=(const PatchServer&) = delete;

    /// Binds 127.0.0.1 and starts serving. Throws std::runtime_error when the port cannot be bound.
    void Start();
    /// Stops serving, ending stalls at once. Idempotent.
    void Stop();

    int port() const;
    /// "http://127.0.0.1:PORT/".
    std::string Url() const;

    /// Replaces the faults (and their remaining counts).
    void SetFaults(std::vector<PatchFault> faults);
    /// Runs on the serving thread at the start of every request, with its path (tests).
    void SetRequestHook(std::function<void(const std::string& path)> hook);

    /// Requests of a path so far, served, refused or faulted.
    std::size_t Requests(const std::string& path) const;
    std::size_t TotalRequests() const;
    /// The most requests in progress at once so far (from arrival to the end of the response).
    std::size_t MaxInFlight() const;

  private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace hollin::devserver
