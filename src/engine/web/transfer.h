#pragma once
// Internal to the web client: what the main thread hands a worker, what a worker hands back, the
// queue the finished transfers wait in for the main thread, and the file a download writes to.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/md5.h"
#include "engine/base/object.h"
#include "engine/base/pending_io.h"
#include "engine/web/web_request.h"

namespace hollin::engine::detail {

inline constexpr const char* kAborted = "aborted: the web client was shut down";

/// What the main thread hands the worker. The Ref keeps the request alive; the worker touches only
/// its atomic progress. The Ref travels back in a Completion and is released on the main thread.
struct TransferOrder {
    Ref<WebRequest> request;
    std::string url;
    std::vector<std::string> headers;
    long timeout_ms = 0;
    long stall_seconds = 0;
    std::string ca_file;
    std::size_t max_body_bytes = 0;
    std::filesystem::path download_file;  // empty: the body stays in memory
    PendingIo::Token in_flight;           // closed once the completion is queued for the main thread
    bool post = false;
    Bytes body;  // what a POST sends
};

struct Completion {
    Ref<WebRequest> request;
    WebResult result = WebResult::ConnectionError;
    long code = 0;
    std::string error;
    Bytes body;
    PendingIo::Token in_flight;
    std::string download_md5;
    bool over_body_limit = false;  // the body was, or was announced to be, larger than the limit
};

/// The file a transfer writes its body to, with the running digest of what was written. Worker only.
class DownloadFile {
  public:
    DownloadFile() = default;
    DownloadFile(const DownloadFile&) = delete;
    DownloadFile& operator=(const DownloadFile&) = delete;
    ~DownloadFile() { Close(); }

    /// Creates or empties the file; false with error() set when it cannot.
    bool Open(std::filesystem::path path) {
        path_ = std::move(path);
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd_ < 0) return Failed("cannot create");
        return true;
    }
    bool active() const { return fd_ >= 0; }
    std::size_t size() const { return size_; }
    const std::string& error() const { return error_; }

    /// Writes and hashes all of `data`; false with error() set when the write fails.
    bool Write(const char* data, std::size_t n) {
        md5_.Update(data, n);
        for (std::size_t done = 0; done < n;) {
            const ssize_t w = ::write(fd_, data + done, n - done);
            if (w < 0) {
                if (errno == EINTR) continue;
                return Failed("cannot write");
            }
            done += static_cast<std::size_t>(w);
        }
        size_ += n;
        return true;
    }
    /// Closes the file and returns the digest of its bytes; empty with error() set when the close
    /// reports a late write error.
    std::string Finish() {
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) != 0) {
            Failed("cannot write");
            return {};
        }
        return md5_.FinishHex();
    }
    /// Closes (if open) and removes the file: a failed transfer leaves nothing behind.
    void Discard() {
        Close();
        if (!path_.empty()) ::unlink(path_.c_str());
    }

  private:
    void Close() {
        if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    }
    bool Failed(const char* what) {
        error_ = std::string(what) + " " + path_.string() + ": " + std::strerror(errno);
        return false;
    }

    std::filesystem::path path_;
    int fd_ = -1;
    std::size_t size_ = 0;
    Md5Stream md5_;
    std::string error_;
};

/// The finished transfers of every worker, waiting for the main thread. Any thread pushes; the
/// main thread takes.
class CompletionQueue {
  public:
    /// Queues the batch, then closes its I/O tokens, so a frame loop that stops waiting finds the
    /// completions when it pumps.
    void Push(std::vector<Completion> batch) {
        std::vector<PendingIo::Token> arrived;
        {
            std::lock_guard lock(mu_);
            for (auto& c : batch) {
                arrived.push_back(std::move(c.in_flight));
                completed_.push_back(std::move(c));
            }
        }
        done_cv_.notify_all();
        arrived.clear();
    }
    std::vector<Completion> Take() {
        std::lock_guard lock(mu_);
        return std::exchange(completed_, {});
    }
    /// Blocks until a completion is queued or `deadline` passes.
    void Wait(std::chrono::steady_clock::time_point deadline) {
        std::unique_lock lock(mu_);
        done_cv_.wait_until(lock, deadline, [this] { return !completed_.empty(); });
    }

  private:
    std::mutex mu_;
    std::condition_variable done_cv_;
    std::vector<Completion> completed_;  // guarded by mu_
};

}  // namespace hollin::engine::detail
