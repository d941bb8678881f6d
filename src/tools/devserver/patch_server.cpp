#include "tools/devserver/patch_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "engine/base/enum_names.h"
#include "engine/bundles/bundle_format.h"

namespace hollin::devserver {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;
// The server library closes a connection after a few requests by default; a client then reconnects
// all the time, and bursts of connects overflow the listen backlog.
constexpr std::size_t kKeepAliveRequests = 100000;

// The actions a fault names by word (a status fault names its code).
constexpr engine::EnumName<PatchFault::Kind> kActionNames[] = {{"reset", PatchFault::Kind::Reset},
                                                               {"stall", PatchFault::Kind::Stall},
                                                               {"corrupt", PatchFault::Kind::Corrupt}};

const char* KindName(PatchFault::Kind kind) {
    const char* name = engine::NameOf<PatchFault::Kind>(kActionNames, kind);
    return name ? name : "status";
}

// The whole text must be a number that fits an int: "", "5x" and an overflowing value all give
// nothing. A minus sign is accepted, so callers check the range themselves.
std::optional<int> ParseCount(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

/// An open file, closed once the last response piece that reads it is gone.
class OpenFile {
  public:
    // A failed open leaves fd_ negative, which ok reports and the destructor skips.
    explicit OpenFile(const fs::path& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~OpenFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor twice.
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    bool ok() const { return fd_ >= 0; }
    /// Up to `size` bytes at `offset`; fewer only at the end of the file or on an error.
    std::size_t ReadAt(char* out, std::size_t size, std::size_t offset) const {
        std::size_t done = 0;
        while (done < size) {
            // pread may return less than asked, hence the loop. It takes its own offset and leaves
            // the descriptor's file position alone, so reads do not depend on each other.
            const ssize_t n = ::pread(fd_, out + done, size - done, static_cast<off_t>(offset + done));
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        return done;
    }

  private:
    int fd_;
};

}  // namespace

PatchFault ParsePatchFault(std::string_view text) {
    const std::size_t eq = text.rfind('=');
    if (eq == std::string_view::npos || eq == 0)
        throw std::invalid_argument("a fault is PATTERN=ACTION[,TIMES], not \"" + std::string(text) + "\"");
    PatchFault fault;
    fault.pattern = std::string(text.substr(0, eq));
    std::string_view action = text.substr(eq + 1);
    if (const std::size_t comma = action.find(','); comma != std::string_view::npos) {
        const std::optional<int> times = ParseCount(action.substr(comma + 1));
        if (!times || *times < 1)
            throw std::invalid_argument("the count of a fault is a positive number, not \"" +
                                        std::string(action.substr(comma + 1)) + "\"");
        fault.times = *times;
        action = action.substr(0, comma);
    }
    if (const std::optional<PatchFault::Kind> named =
            engine::ValueNamed<PatchFault::Kind>(kActionNames, action)) {
        fault.kind = *named;
    } else if (const std::optional<int> status = ParseCount(action);
               status && *status >= 100 && *status <= 599) {
        fault.kind = PatchFault::Kind::Status;
        fault.status = *status;
    } else {
        std::string words;
        for (std::size_t i = 0; i < std::size(kActionNames); ++i)
            words += std::string(i == 0                             ? ""
                                 : i + 1 == std::size(kActionNames) ? " or "
                                                                    : ", ") +
                     kActionNames[i].name;
        throw std::invalid_argument("a fault's action is a status code (100 to 599), " + words + ", not \"" +
                                    std::string(action) + "\"");
    }
    return fault;
}

struct PatchServer::State {
    PatchServerOptions options;
    fs::path root;  // the folder, made canonical
    httplib::Server http;
    std::thread thread;
    int port = 0;

    mutable std::mutex mu;
    std::condition_variable stop_cv;               // wakes stalls when the server stops
    bool stopping = false;                         // guarded by mu
    std::vector<PatchFault> faults;                // guarded by mu
    std::function<void(const std::string&)> hook;  // guarded by mu
    std::map<std::string, std::size_t> requests;   // guarded by mu
    std::size_t total = 0;                         // guarded by mu
    std::size_t in_flight = 0;                     // guarded by mu
    std::size_t max_in_flight = 0;                 // guarded by mu

    /// Counts a request in; the returned guard counts it out when the response is over.
    std::shared_ptr<void> Arrive(const std::string& path) {
        // The hook is copied under the lock but called outside it, so a hook may call SetFaults or
        // Requests without deadlocking.
        std::function<void(const std::string&)> run_hook;
        {
            std::lock_guard lock(mu);
            ++requests[path];
            ++total;
            // The increment happens inside the comparison, so the arriving request is part of the
            // peak: with 2 in progress, the third raises a maximum of 2 to 3.
            max_in_flight = std::max(max_in_flight, ++in_flight);
            run_hook = hook;
        }
        // A shared_ptr built from nullptr with a deleter still runs that deleter when its last
        // copy goes. No object is needed, just the countdown. It exists before the hook runs, so a
        // throwing hook is counted out too.
        std::shared_ptr<void> guard(nullptr, [this](void*) {
            std::lock_guard lock(mu);
            --in_flight;
        });
        if (run_hook) run_hook(path);
        return guard;
    }

    /// The first fault whose pattern matches, used up by one.
    std::optional<PatchFault> TakeFault(const std::string& path) {
        std::lock_guard lock(mu);
        for (PatchFault& f : faults) {
            // A used-up fault is skipped, so a later one in the list can match. With
            // "files.txt=503,2" the count goes 2, 1, 0 and the third request passes on. Flags of 0
            // leave out FNM_PATHNAME, which is what lets "*" match "/".
            if (f.times == 0 || ::fnmatch(f.pattern.c_str(), path.c_str(), 0) != 0) continue;
            // A negative count means unlimited and is never lowered.
            if (f.times > 0) --f.times;
            return f;
        }
        return std::nullopt;
    }

    /// Waits until the stall time passes or the server stops.
    void Stall() {
        std::unique_lock lock(mu);
        // The lock is released while waiting, so other requests go on. The predicate covers
        // spurious wakeups and a stop that came before the wait began.
        stop_cv.wait_for(lock, options.stall_for, [this] { return stopping; });
    }

    /// A short text answer; the request counts as in progress until it has been written.
    static void Answer(httplib::Response& res, int status, std::string text,
                       std::shared_ptr<void> in_flight) {
        res.status = status;
        if (text.empty()) {
            // The library cannot send an empty body through a provider; this one goes out at once.
            res.set_content("", "text/plain");
            return;
        }
        // The provider runs after the handler has returned, so the text needs shared ownership.
        // The release callback below is empty because its captured guard is all that matters.
        const auto body = std::make_shared<std::string>(std::move(text));
        res.set_content_provider(
            body->size(), "text/plain",
            [body](std::size_t offset, std::size_t want, httplib::DataSink& sink) {
                return sink.write(body->data() + offset, std::min(want, body->size() - offset));
            },
            [in_flight](bool) {});
    }

    void Log(const std::string& line) const {
        if (options.log) options.log(line);
    }

    void Serve(const httplib::Request& req, httplib::Response& res) {
        const std::string path = req.path.empty() ? std::string() : req.path.substr(1);
        std::shared_ptr<void> in_flight = Arrive(path);
        const std::string what = req.method + " /" + path;
        const std::optional<fs::path> file = ResolveServedPath(root, path);
        if (!file) {
            Log(what + " 403 refused");
            return Answer(res, 403, "refused: the path leaves the served folder\n", in_flight);
        }
        std::error_code ec;
        if (!fs::is_regular_file(*file, ec)) {
            Log(what + " 404");
            return Answer(res, 404, "not found\n", in_flight);
        }
        const std::size_t size = static_cast<std::size_t>(fs::file_size(*file, ec));
        const auto opened = std::make_shared<OpenFile>(*file);
        if (ec || !opened->ok()) {
            Log(what + " 500 cannot read");
            return Answer(res, 500, "cannot read the file\n", in_flight);
        }
        const std::optional<PatchFault> fault = TakeFault(path);
        if (fault && fault->kind == PatchFault::Kind::Status) {
            Log(what + " " + std::to_string(fault->status) + " (fault)");
            return Answer(res, fault->status, "fault: status " + std::to_string(fault->status) + "\n",
                          in_flight);
        }
        const PatchFault::Kind kind = fault ? fault->kind : PatchFault::Kind::Status;  // Status: none
        Log(what + " 200 " + std::to_string(size) + " bytes" +
            (fault ? std::string(" (fault: ") + KindName(kind) + ")" : std::string()));
        if (size == 0 && !fault) return Answer(res, 200, "", in_flight);
        // An empty file still needs a byte to be cut off or changed.
        const std::size_t length = std::max<std::size_t>(size, 1);
        const std::size_t cut_at = kind == PatchFault::Kind::Reset ? size / 2 : length;
        const std::size_t changed_at = size / 2;
        res.set_content_provider(
            length, "application/octet-stream",
            [this, opened, kind, cut_at, changed_at, size](std::size_t offset, std::size_t want,
                                                           httplib::DataSink& sink) {
                if (kind == PatchFault::Kind::Stall) {
                    Stall();
                    return false;
                }
                if (offset >= cut_at) return false;  // drops the connection
                std::array<char, kChunkBytes> buffer;
                const std::size_t n = std::min({want, buffer.size(), cut_at - offset});
                std::size_t got = size == 0 ? 1 : opened->ReadAt(buffer.data(), n, offset);
                if (size == 0) buffer[0] = '!';
                if (got == 0) return false;
                if (kind == PatchFault::Kind::Corrupt && changed_at >= offset && changed_at < offset + got)
                    buffer[changed_at - offset] ^= 0x5a;
                return sink.write(buffer.data(), got);
            },
            [in_flight](bool) {});
    }
};

std::optional<fs::path> ResolveServedPath(const fs::path& root, std::string_view path) {
    if (!engine::IsSafeEntryName(path)) return std::nullopt;
    std::error_code ec;
    const fs::path real = fs::weakly_canonical(root / path, ec);
    if (ec) return std::nullopt;
    // Links are followed, and must stay inside too.
    const auto [end, _] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    if (end != root.end()) return std::nullopt;
    return real;
}

PatchServer::PatchServer(PatchServerOptions options) : state_(std::make_shared<State>()) {
    std::error_code ec;
    if (!fs::is_directory(options.dir, ec)) throw std::runtime_error("not a folder: " + options.dir.string());
    // Must be canonical, since Resolve compares its components with those of a canonical path.
    state_->root = fs::canonical(options.dir);
    // This copy is the one that counts down and that SetFaults replaces; options must be read
    // before the move below.
    state_->faults = options.faults;
    state_->options = std::move(options);
}

namespace {

// The library is built with a listen backlog of 5 and does not show its socket. A player opens its
// 51 download connections at once; with so short a queue most connects are dropped and retried a
// second or more later, which would stand for a slow network nobody asked for. So the listening
// socket on `port` is found among the process's descriptors and listened on again with a longer
// queue (on Linux a second listen() changes the backlog). Not finding it only keeps the short queue.
void WidenListenBacklog(int port) {
    constexpr int kBacklog = 512;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        int fd = -1;
        const std::string name = entry.path().filename().string();
        if (std::from_chars(name.data(), name.data() + name.size(), fd).ec != std::errc{}) continue;
        int listening = 0;
        socklen_t size = sizeof listening;
        if (::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || !listening) continue;
        sockaddr_in address{};
        socklen_t address_size = sizeof address;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &address_size) != 0 ||
            address.sin_family != AF_INET || ntohs(address.sin_port) != port ||
            address.sin_addr.s_addr != htonl(INADDR_LOOPBACK))
            continue;
        ::listen(fd, kBacklog);
        return;
    }
}

}  // namespace

// Destroying a std::thread that is still joinable ends the program, so the join in Stop has to
// happen first.
PatchServer::~PatchServer() {
    Stop();
}

void PatchServer::Start() {
    State& s = *state_;
    const int threads = std::max(s.options.threads, 1);
    // The library's queue factory hands it ownership of the pool it returns.
    s.http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    s.http.set_tcp_nodelay(true);
    s.http.set_keep_alive_max_count(kKeepAliveRequests);
    s.http.Get(".*", [&s](const httplib::Request& req, httplib::Response& res) { s.Serve(req, res); });
    if (s.options.port == 0) {
        s.port = s.http.bind_to_any_port("127.0.0.1");
    } else {
        s.port = s.http.bind_to_port("127.0.0.1", s.options.port) ? s.options.port : -1;
    }
    if (s.port <= 0) throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(s.options.port));
    WidenListenBacklog(s.port);
    s.thread = std::thread([&s] { s.http.listen_after_bind(); });
    while (!s.http.is_running()) std::this_thread::yield();
}

// Does nothing if Start never succeeded or the thread is already joined. Stalls are woken before
// the join, which would otherwise wait for them to time out.
void PatchServer::Stop() {
    State& s = *state_;
    if (!s.thread.joinable()) return;
    {
        // Setting the flag under the lock closes the gap between a stall's check and its sleep,
        // where the notification would be lost.
        std::lock_guard lock(s.mu);
        s.stopping = true;
    }
    s.stop_cv.notify_all();
    s.http.stop();
    s.thread.join();
}

int PatchServer::port() const {
    return state_->port;
}

std::string PatchServer::Url() const {
    return "http://127.0.0.1:" + std::to_string(state_->port) + "/";
}

// A request that has already taken its fault holds a copy and finishes with it.
void PatchServer::SetFaults(std::vector<PatchFault> faults) {
    std::lock_guard lock(state_->mu);
    state_->faults = std::move(faults);
}

// An empty function turns the hook off. A call already under way keeps its own copy of the old
// one.
void PatchServer::SetRequestHook(std::function<void(const std::string& path)> hook) {
    std::lock_guard lock(state_->mu);
    state_->hook = std::move(hook);
}

std::size_t PatchServer::Requests(const std::string& path) const {
    std::lock_guard lock(state_->mu);
    // find is used so that asking about an unknown path adds no entry. The path has no leading
    // "/".
    const auto it = state_->requests.find(path);
    return it == state_->requests.end() ? 0 : it->second;
}

std::size_t PatchServer::TotalRequests() const {
    std::lock_guard lock(state_->mu);
    return state_->total;
}

// A high-water mark that never goes down, unlike in_flight itself.
std::size_t PatchServer::MaxInFlight() const {
    std::lock_guard lock(state_->mu);
    return state_->max_in_flight;
}

}  // namespace hollin::devserver
