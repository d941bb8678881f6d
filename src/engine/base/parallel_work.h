#pragma once
// Work spread over worker threads: file digests computed in the background, and a loop whose
// iterations are independent run on several cores.
//
// Both use at most WorkerCount() threads: one fewer than the machine's cores (the main thread has
// work of its own), at least one, at most eight (the work is file I/O and hashing, which more
// threads than that do not speed up). Threads are made for the job and joined at its end.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace hollin::engine {

/// How many worker threads the jobs below use.
std::size_t WorkerCount();

/// Calls fn(i) for every i in [0, count), on up to WorkerCount() threads (the caller's among them),
/// and returns when every call has returned. When calls throw, the first exception (by index) is
/// rethrown once all have finished; the other calls still run.
void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& fn);

/// Digests of many files, computed by worker threads while the owner goes on (a hot update hashes the
/// installed files while the patch server's list downloads). The workers take the files in order,
/// each once, with `digest` (which must be safe to call from any thread). Get(i) waits for file i
/// and returns its digest, or rethrows what `digest` threw for it. Destruction stops the workers
/// after the files they are on and joins them. Get and the destructor: the owner's thread only.
class FileDigests {
  public:
    using Digest = std::function<std::string(const std::filesystem::path&)>;
    FileDigests(std::vector<std::filesystem::path> files, Digest digest);
    ~FileDigests();
    FileDigests(const FileDigests&) = delete;
    FileDigests& operator=(const FileDigests&) = delete;

    std::size_t size() const { return files_.size(); }
    const std::filesystem::path& file(std::size_t index) const { return files_[index]; }
    /// Waits for file `index` (< size()).
    const std::string& Get(std::size_t index);

  private:
    struct Slot {
        std::string digest;
        std::exception_ptr error;
        bool done = false;  // guarded by mutex_
    };
    void Work();

    const std::vector<std::filesystem::path> files_;
    const Digest digest_;
    std::vector<Slot> slots_;  // slot i is written by the one worker that took file i
    std::atomic<std::size_t> next_{0};
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable done_;
    std::vector<std::thread> workers_;
};

}  // namespace hollin::engine
