/*
 * Both jobs hand out indices through an atomic counter, so an index goes to one thread and a slow
 * item delays only the thread that took it. ParallelFor joins its threads before it returns, while
 * FileDigests keeps its threads in the background and passes results through slots guarded by a
 * mutex. Exceptions are stored and rethrown on the thread that asks for the result.
 */
#include "engine/base/parallel_work.h"

#include <algorithm>

namespace hollin::engine {

namespace {
constexpr std::size_t kMaxWorkers = 8;
}  // namespace

std::size_t WorkerCount() {
    // hardware_concurrency may return 0 when the count is unknown, and cores - 1 would then wrap.
    // One core gives 1 worker, 4 give 3 and 16 give 8.
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return std::clamp<std::size_t>(cores - 1, 1, kMaxWorkers);
}

void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& fn) {
    std::vector<std::exception_ptr> errors(count);
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < count;) {
            try {
                fn(i);
            } catch (...) {
                errors[i] = std::current_exception();
            }
        }
    };
    // The caller takes a share itself: 3 items with 8 workers start 2 helpers. For no items
    // nothing is subtracted, since 0 - 1 would wrap.
    const std::size_t helpers = std::min(WorkerCount(), count) - (count > 0 ? 1 : 0);
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (std::size_t t = 0; t < helpers; ++t) threads.emplace_back(work);
    work();
    for (std::thread& t : threads) t.join();
    for (const std::exception_ptr& e : errors)
        if (e) std::rethrow_exception(e);
}

FileDigests::FileDigests(std::vector<std::filesystem::path> files, Digest digest)
    : files_(std::move(files)), digest_(std::move(digest)), slots_(files_.size()) {
    const std::size_t workers = std::min(WorkerCount(), files_.size());
    workers_.reserve(workers);
    for (std::size_t t = 0; t < workers; ++t) workers_.emplace_back([this] { Work(); });
}

FileDigests::~FileDigests() {
    stop_ = true;
    for (std::thread& t : workers_) t.join();
}

void FileDigests::Work() {
    for (std::size_t i; !stop_ && (i = next_.fetch_add(1)) < files_.size();) {
        Slot& slot = slots_[i];
        std::string digest;
        std::exception_ptr error;
        try {
            digest = digest_(files_[i]);
        } catch (...) {
            error = std::current_exception();
        }
        {
            // Setting done under the mutex keeps Get from missing the wake-up between its test and
            // its sleep.
            std::lock_guard lock(mutex_);
            slot.digest = std::move(digest);
            slot.error = error;
            slot.done = true;
        }
        done_.notify_all();
    }
}

const std::string& FileDigests::Get(std::size_t index) {
    Slot& slot = slots_.at(index);
    std::unique_lock lock(mutex_);
    // Any finished file wakes this wait, so the slot's own flag decides.
    done_.wait(lock, [&] { return slot.done; });
    if (slot.error) std::rethrow_exception(slot.error);
    return slot.digest;
}

}  // namespace hollin::engine
