/*
 * Sends web requests on a background thread and hands the results back to the main thread. Start
 * turns a request into a TransferOrder, which goes to the file transfers for a local file GET and
 * to the curl worker otherwise. The worker's loop in Run takes orders in, drives curl, and pushes
 * one Completion per order onto the queue in ClientState. The main thread drains that queue in the
 * pump functions: Apply marks the requests done, then their handlers run. The two threads meet
 * only in the queues, the worker's locked fields and a few atomics, so the rest of ClientState
 * needs no lock.
 */
#include "engine/web/web_client.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/base/main_io.h"
#include "engine/base/md5.h"
#include "engine/base/pending_io.h"
#include "engine/base/process_local.h"
#include "engine/web/curl_library.h"
#include "engine/web/file_transfer.h"
#include "engine/web/transfer.h"
#include "engine/web/web_request.h"

namespace hollin::engine {

/// The web client's access to the private state of its requests.
struct WebRequestAccess {
    // Atomic because the worker stores the fraction while the main thread may be reading it.
    static std::atomic<float>& Progress(WebRequest& r) { return r.progress_; }
    // Runs on the main thread, from Apply, so the plain fields need no lock. Progress is forced to
    // 1 on success because a response of unannounced length never reports a fraction; a failed
    // request keeps the last fraction it reached.
    static void Complete(WebRequest& r, WebResult result, std::string error, long code, Bytes body,
                         std::string download_md5, bool over_body_limit) {
        r.done_ = true;
        r.result_ = result;
        r.over_body_limit_ = over_body_limit;
        r.error_ = std::move(error);
        r.response_code_ = code;
        r.bytes_ = std::move(body);
        r.download_md5_ = std::move(download_md5);
        if (result == WebResult::Success) r.progress_.store(1.0f, std::memory_order_relaxed);
    }
    // Leaves the request with an empty handler, so a handler runs at most once, even if it pumps
    // completions itself.
    static WebRequest::CompletionHandler TakeHandler(WebRequest& r) { return std::exchange(r.on_done_, {}); }
};

namespace {

struct CurlEasyDeleter {
    void operator()(CURL* c) const { detail::Curl().curl_easy_cleanup(c); }
};
struct CurlMultiDeleter {
    void operator()(CURLM* m) const { detail::Curl().curl_multi_cleanup(m); }
};
struct CurlSlistDeleter {
    void operator()(curl_slist* l) const { detail::Curl().curl_slist_free_all(l); }
};
using CurlEasyPtr = std::unique_ptr<CURL, CurlEasyDeleter>;
using CurlMultiPtr = std::unique_ptr<CURLM, CurlMultiDeleter>;
using CurlSlistPtr = std::unique_ptr<curl_slist, CurlSlistDeleter>;

using detail::Completion;
using detail::CompletionQueue;
using detail::DownloadFile;
using detail::kAborted;
using detail::TransferOrder;
// The longest the worker sleeps when curl has no timer running; every event that matters wakes it
// sooner (socket activity, a new request, a finished transfer, a stop).
constexpr int kFallbackPollMs = 1000;
// curl's receive buffer for transfers that write to a file (its default is 16 KiB).
constexpr long kDownloadBufferBytes = 256 * 1024;

/// A running transfer; owned and touched by the worker thread only.
struct Transfer {
    // This reference keeps the request alive while curl runs, and with it the atomic that progress
    // points to.
    Ref<WebRequest> request;
    // Moved from the order into the completion, so it stays held until the result has been handed
    // over.
    PendingIo::Token in_flight;
    std::atomic<float>* progress = nullptr;
    CurlEasyPtr easy;
    CurlSlistPtr headers;
    Bytes body;
    // Limit for the bytes kept in memory and, separately, for the bytes written to the file.
    std::size_t max_body_bytes = 0;
    // Set by OnBody before it ends the transfer, so that Finish can tell this case from curl's
    // general write error.
    bool body_too_large = false;
    std::string status_line;
    std::array<char, CURL_ERROR_SIZE> error_buffer{};
    std::unique_ptr<DownloadFile> file;  // set when the body goes to a file
    // Set when a write fails in OnBody or when closing the file in Finish yields no digest; either
    // way the file's own error is reported.
    bool file_failed = false;
};

// curl calls this on the worker thread, from curl_multi_perform, once per received chunk.
// Returning n continues the transfer; a smaller count ends it with a write error, which Finish
// replaces with the cause recorded in the flags.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (t->file) {
        // A successful response's body goes to the file; any other (a redirect's, an error page)
        // stays in memory as usual.
        long code = 0;
        detail::Curl().curl_easy_getinfo(t->easy.get(), CURLINFO_RESPONSE_CODE, &code);
        if (code == 0 || (code >= 200 && code < 300)) {  // 0: file://, no status
            // Compared by subtraction because size + n could overflow. The size never passes the
            // limit, so the difference cannot wrap. With a limit of 1000 and 900 bytes written, a
            // chunk of 100 is taken and one of 101 is refused.
            if (n > t->max_body_bytes - t->file->size()) {
                t->body_too_large = true;
                return 0;
            }
            if (!t->file->Write(data, n)) {
                t->file_failed = true;
                return 0;
            }
            return n;
        }
    }
    if (n > t->max_body_bytes - t->body.size()) {
        // Returning less than was given makes curl end the transfer.
        t->body_too_large = true;
        // Swapping with an empty buffer gives the memory back at once, where clear() would keep
        // the capacity.
        Bytes().swap(t->body);
        return 0;
    }
    t->body.insert(t->body.end(), data, data + n);
    return n;
}

// curl passes one header line per call, not NUL-terminated, hence the explicit length. The full
// count is returned for each line, since any other value would end the transfer.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::string_view line(data, size * count);
    // Keep the last status line: redirects and interim responses each start a new one.
    if (line.starts_with("HTTP/")) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
        // Copied, because curl's buffer is valid only during the call. After a 301 that leads to a
        // 404, the 404 line is what remains for Finish to report.
        t->status_line = line;
    }
    return size * count;
}

// dltotal is 0 while the length is unknown, and the stored fraction is then left alone, which also
// avoids a division by zero. 50 of 200 bytes stores 0.25. Returning 0 lets the transfer go on; a
// nonzero value would abort it.
int OnProgress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    if (dltotal > 0)
        t->progress->store(static_cast<float>(static_cast<double>(dlnow) / static_cast<double>(dltotal)),
                           std::memory_order_relaxed);
    return 0;
}

/// Owns the worker thread and the curl multi handle. Its public functions run on the main thread
/// and touch only the queues under mu_; everything else belongs to Run(), the thread.
class Worker {
  public:
    explicit Worker(CompletionQueue& done) : done_(done) {
        multi_.reset(detail::Curl().curl_multi_init());
        if (!multi_) throw std::runtime_error("curl_multi_init failed");
        // Started last, when the multi handle exists and each field that Run reads has its initial
        // value.
        thread_ = std::thread([this] { Run(); });
    }
    ~Worker() { Stop(); }

    /// Ends the thread; the transfers it aborted are queued as completions. Idempotent.
    void Stop() {
        // The thread is no longer joinable after the first call, which makes later calls,
        // including the destructor's, do nothing.
        if (!thread_.joinable()) return;
        {
            std::lock_guard lock(mu_);
            stop_ = true;
        }
        // A wake-up sent while the worker is not polling makes its next poll return at once, so a
        // stop set just before the worker goes to sleep is not missed. Submit and
        // SetMaxHostConnections rely on this too.
        detail::Curl().curl_multi_wakeup(multi_.get());
        thread_.join();
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void Submit(TransferOrder order) {
        {
            std::lock_guard lock(mu_);
            incoming_.push_back(std::move(order));
        }
        detail::Curl().curl_multi_wakeup(multi_.get());
    }

    // Only records the value. The multi handle may not be used by two threads at once, so Run
    // applies the option itself on its next pass.
    void SetMaxHostConnections(long count) {
        {
            std::lock_guard lock(mu_);
            max_host_connections_ = count;
            config_changed_ = true;
        }
        detail::Curl().curl_multi_wakeup(multi_.get());
    }

  private:
    // Each pass takes the queued input, starts new transfers, lets curl work, collects what
    // finished and then sleeps. Each order taken in must yield exactly one completion, whether it
    // finishes, fails in set-up or is aborted, because the main thread's outstanding count drops
    // once per completion.
    void Run() {
        std::unordered_map<CURL*, std::unique_ptr<Transfer>> active;
        for (;;) {
            std::vector<TransferOrder> incoming;
            bool stop = false;
            {
                std::lock_guard lock(mu_);
                // Taking the whole list by swap keeps the lock short: transfers are set up without
                // it, and Submit does not wait for curl. The cap is applied in the same pass,
                // before Begin, so these orders already fall under it.
                incoming.swap(incoming_);
                stop = stop_;
                if (config_changed_) {
                    detail::Curl().curl_multi_setopt(multi_.get(), CURLMOPT_MAX_HOST_CONNECTIONS,
                                                     max_host_connections_);
                    config_changed_ = false;
                }
            }
            if (stop) {
                std::vector<Completion> aborted;
                for (auto& [easy, t] : active) {
                    // The handle must leave the multi handle before it is cleaned up, which
                    // happens when active is destroyed on return.
                    detail::Curl().curl_multi_remove_handle(multi_.get(), easy);
                    if (t->file) t->file->Discard();
                    aborted.push_back(Completion{std::move(t->request),
                                                 WebResult::ConnectionError,
                                                 0,
                                                 kAborted,
                                                 {},
                                                 std::move(t->in_flight),
                                                 {}});
                }
                // Orders that never reached curl are completed as aborted too; otherwise their
                // requests would stay outstanding forever.
                for (auto& order : incoming)
                    aborted.push_back(Completion{std::move(order.request),
                                                 WebResult::ConnectionError,
                                                 0,
                                                 kAborted,
                                                 {},
                                                 std::move(order.in_flight),
                                                 {}});
                Deliver(std::move(aborted));
                return;
            }
            for (auto& order : incoming) {
                std::unique_ptr<Transfer> t = Begin(std::move(order));
                if (!t) continue;
                CURL* easy = t->easy.get();
                // The map moves only the unique_ptr. The Transfer stays where it was allocated, so
                // the pointers given to curl for callbacks and the error buffer remain valid.
                active.emplace(easy, std::move(t));
            }
            int running = 0;
            // Does not block; the body, header and progress callbacks run inside this call.
            detail::Curl().curl_multi_perform(multi_.get(), &running);
            std::vector<Completion> finished;
            int left = 0;
            while (CURLMsg* msg = detail::Curl().curl_multi_info_read(multi_.get(), &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                const auto it = active.find(msg->easy_handle);
                if (it == active.end()) continue;
                detail::Curl().curl_multi_remove_handle(multi_.get(), msg->easy_handle);
                finished.push_back(Finish(*it->second, msg->data.result));
                active.erase(it);
            }
            if (!finished.empty()) {
                Deliver(std::move(finished));
                // A finished transfer frees a connection that a transfer queued behind the per-host
                // cap can take now: perform again at once instead of sleeping in the poll, where
                // nothing would wake it.
                continue;
            }
            Poll(active.empty());
        }
    }

    /// Sleeps until socket activity, a curl timer, a wake-up or the fallback time-out. Counts the
    /// fallback time-outs that passed while transfers were running: a sleep nothing woke.
    void Poll(bool idle) {
        long curl_timeout = -1;
        detail::Curl().curl_multi_timeout(multi_.get(), &curl_timeout);
        // curl reports -1 when it has no timer. Then, or when the timer is 1000 ms or more away,
        // the sleep is cut to 1000 ms; a timer of 250 ms gives a sleep of 250 ms and does not
        // count as a fallback.
        const bool fallback = curl_timeout < 0 || curl_timeout >= kFallbackPollMs;
        const int wait_ms = fallback ? kFallbackPollMs : static_cast<int>(curl_timeout);
        const auto start = std::chrono::steady_clock::now();
        detail::Curl().curl_multi_poll(multi_.get(), nullptr, 0, wait_ms, nullptr);
        // The elapsed time tells a full sleep from an early wake-up. Idle sleeps and sleeps that
        // end on curl's own timer are expected and not counted.
        if (!idle && fallback &&
            std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(wait_ms))
            unwoken_sleeps_.fetch_add(1, std::memory_order_relaxed);
    }

  public:
    std::size_t UnwokenSleeps() const { return unwoken_sleeps_.load(std::memory_order_relaxed); }

  private:
    /// Sets up one easy handle and adds it to the multi handle; a set-up failure completes at once.
    std::unique_ptr<Transfer> Begin(TransferOrder order) {
        // Set-up runs in a fixed order: handle, headers, options, output file, then the multi
        // handle. The file is opened only after the options took effect, so a configuration
        // failure touches no file, and before the handle is added, so OnBody finds it ready. Each
        // failure goes through Fail and returns null, so the caller has nothing to track.
        auto t = std::make_unique<Transfer>();
        t->request = std::move(order.request);
        t->in_flight = std::move(order.in_flight);
        t->max_body_bytes = order.max_body_bytes;
        t->progress = &WebRequestAccess::Progress(*t->request.raw());
        t->easy.reset(detail::Curl().curl_easy_init());
        if (!t->easy) {
            Fail(std::move(t), "curl_easy_init failed");
            return nullptr;
        }
        for (const auto& h : order.headers) {
            curl_slist* grown = detail::Curl().curl_slist_append(t->headers.get(), h.c_str());
            if (!grown) {
                Fail(std::move(t), "out of memory for request headers");
                return nullptr;
            }
            (void)t->headers.release();
            // curl_slist_append returns the same head once the list has an entry. The old pointer
            // is therefore released first; a plain reset would free the list it had just been
            // given. When the append fails, the old list is still owned and freed with the
            // Transfer.
            t->headers.reset(grown);
        }
        CURL* e = t->easy.get();
        // The results are gathered in ok and checked once below, so one refused option fails the
        // whole request instead of running it with part of its settings.
        bool ok = detail::Curl().curl_easy_setopt(e, CURLOPT_URL, order.url.c_str()) == CURLE_OK;
        ok &= detail::Curl().curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file") == CURLE_OK;
        // Narrower than the line above: a URL given by the caller may use file, but a server
        // cannot redirect a request to a local file.
        ok &= detail::Curl().curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
        ok &= detail::Curl().curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
        ok &= detail::Curl().curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L) == CURLE_OK;
        // Without this curl may use signals for its time-outs, which does not work in a program
        // with several threads.
        ok &= detail::Curl().curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
        if (order.post) {
            // The size first: the copy takes that many bytes, NULs included.
            ok &= detail::Curl().curl_easy_setopt(e, CURLOPT_POST, 1L) == CURLE_OK;
            ok &= detail::Curl().curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                                                  static_cast<curl_off_t>(order.body.size())) == CURLE_OK;
            const char* data = order.body.empty() ? "" : reinterpret_cast<const char*>(order.body.data());
            // curl takes its own copy here, so the order's body may be destroyed when Begin
            // returns.
            ok &= detail::Curl().curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, data) == CURLE_OK;
        } else {
            ok &= detail::Curl().curl_easy_setopt(e, CURLOPT_HTTPGET, 1L) == CURLE_OK;
        }
        ok &= detail::Curl().curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
        // The value 2 requires the certificate to name the host being contacted, in addition to
        // the chain check above.
        ok &= detail::Curl().curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
        ok &= detail::Curl().curl_easy_setopt(e, CURLOPT_USERAGENT, "Hollin") == CURLE_OK;
        ok &= detail::Curl().curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error_buffer.data()) == CURLE_OK;
        ok &= detail::Curl().curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody) == CURLE_OK;
        ok &= detail::Curl().curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get()) == CURLE_OK;
        ok &= detail::Curl().curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader) == CURLE_OK;
        ok &= detail::Curl().curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get()) == CURLE_OK;
        ok &= detail::Curl().curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnProgress) == CURLE_OK;
        ok &= detail::Curl().curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get()) == CURLE_OK;
        // curl leaves progress reporting off by default; without this line OnProgress would not be
        // called.
        ok &= detail::Curl().curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L) == CURLE_OK;
        // Refused at once when the server announces a larger body; checked as it arrives otherwise.
        ok &= detail::Curl().curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE,
                                              static_cast<curl_off_t>(order.max_body_bytes)) == CURLE_OK;
        if (t->headers)
            ok &= detail::Curl().curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers.get()) == CURLE_OK;
        // A value of 0 sets no option, which leaves curl's default of no overall limit.
        if (order.timeout_ms > 0)
            ok &= detail::Curl().curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, order.timeout_ms) == CURLE_OK;
        if (order.stall_seconds > 0) {
            // Fewer than one byte a second over the whole window: silence, however large the body.
            ok &= detail::Curl().curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L) == CURLE_OK;
            ok &= detail::Curl().curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, order.stall_seconds) == CURLE_OK;
            // The connection phase gets the same limit as a stall. With 20 seconds, a connection
            // must be made within 20 seconds, and a transfer that then stays silent for 20 seconds
            // is ended.
            ok &= detail::Curl().curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, order.stall_seconds) == CURLE_OK;
        }
        if (!order.download_file.empty()) {
            // Fewer, larger writes to the file.
            ok &= detail::Curl().curl_easy_setopt(e, CURLOPT_BUFFERSIZE, kDownloadBufferBytes) == CURLE_OK;
        }
        if (!order.ca_file.empty())
            ok &= detail::Curl().curl_easy_setopt(e, CURLOPT_CAINFO, order.ca_file.c_str()) == CURLE_OK;
        if (!ok) {
            Fail(std::move(t), "could not configure the transfer");
            return nullptr;
        }
        if (!order.download_file.empty()) {
            t->file = std::make_unique<DownloadFile>();
            if (!t->file->Open(std::move(order.download_file))) {
                Fail(std::move(t), t->file->error(), WebResult::DataProcessingError);
                return nullptr;
            }
        }
        if (detail::Curl().curl_multi_add_handle(multi_.get(), e) != CURLM_OK) {
            Fail(std::move(t), "could not start the transfer");
            return nullptr;
        }
        return t;
    }

    // Reports a set-up failure through the same queue as a finished transfer, so the main thread
    // handles both alike. The Transfer and its easy handle are freed on return; the handle was not
    // added to the multi handle at any point where this is called.
    void Fail(std::unique_ptr<Transfer> t, std::string error, WebResult result = WebResult::ConnectionError) {
        if (t->file) t->file->Discard();
        std::vector<Completion> one;
        one.push_back(
            Completion{std::move(t->request), result, 0, std::move(error), {}, std::move(t->in_flight), {}});
        Deliver(std::move(one));
    }

    // Turns curl's result into a completion. The order of the checks matters: a failed write and
    // an oversized body both reach here as a curl error as well, so the flags are tested first to
    // report the actual cause. An HTTP status of 400 or more counts as a failure only when curl
    // itself succeeded.
    static Completion Finish(Transfer& t, CURLcode rc) {
        Completion c;
        c.request = std::move(t.request);
        c.in_flight = std::move(t.in_flight);
        detail::Curl().curl_easy_getinfo(t.easy.get(), CURLINFO_RESPONSE_CODE, &c.code);
        c.body = std::move(t.body);
        // The file is completed before the result is chosen, because an empty digest means it
        // could not be finished and sets file_failed for the check that follows.
        if (t.file && !t.file_failed && rc == CURLE_OK && c.code < 400) {
            c.download_md5 = t.file->Finish();
            if (c.download_md5.empty()) t.file_failed = true;
        }
        if (t.file_failed) {
            c.result = WebResult::DataProcessingError;
            c.body.clear();
            c.error = t.file->error();
        } else if (t.body_too_large || rc == CURLE_FILESIZE_EXCEEDED) {
            c.result = WebResult::ConnectionError;
            c.over_body_limit = true;
            c.body.clear();
            c.error =
                "the response is larger than the limit of " + std::to_string(t.max_body_bytes) + " bytes";
        } else if (rc != CURLE_OK) {
            c.result = WebResult::ConnectionError;
            c.error = detail::Curl().curl_easy_strerror(rc);
            // curl's general text comes first, followed by the detail for this transfer when curl
            // wrote one.
            if (t.error_buffer[0] != '\0') c.error += std::string(": ") + t.error_buffer.data();
        } else if (c.code >= 400) {
            c.result = WebResult::ProtocolError;
            // The server's own line, such as "HTTP/1.1 404 Not Found", is preferred; without one
            // the text is "HTTP error 404". The body is kept, so the caller can read the error
            // page.
            c.error = t.status_line.empty() ? "HTTP error " + std::to_string(c.code) : t.status_line;
        } else {
            c.result = WebResult::Success;
        }
        if (t.file) {
            if (c.result == WebResult::Success) {
                c.body.clear();  // what reached memory was a redirect's body
            } else {
                // The file is kept only on success, and no digest is reported for a file that was
                // dropped.
                t.file->Discard();
                c.download_md5.clear();
            }
        }
        return c;
    }

    void Deliver(std::vector<Completion> batch) { done_.Push(std::move(batch)); }

    CompletionQueue& done_;
    std::mutex mu_;
    std::vector<TransferOrder> incoming_;  // guarded by mu_
    bool stop_ = false;                    // guarded by mu_
    long max_host_connections_ = 0;        // guarded by mu_
    bool config_changed_ = false;          // guarded by mu_
    std::atomic<std::size_t> unwoken_sleeps_{0};
    CurlMultiPtr multi_;  // used by the worker; curl_multi_wakeup from any thread
    std::thread thread_;
};

/// Main-thread state of the client.
struct ClientState {
    CompletionQueue done;  // before the workers, which push to it until they stop
    std::unique_ptr<Worker> worker;
    std::unique_ptr<detail::FileTransfers> files;
    std::size_t outstanding = 0;
    long max_host_connections = 0;
    // Requests already done whose completion handlers have not run yet.
    std::deque<Ref<WebRequest>> handlers_due;
};

ClientState& State() {
    // A reset shuts the worker down as Shutdown does (what is still running completes as aborted and
    // its handlers run) and lifts the cap; the next request starts a new worker.
    static ProcessLocal<ClientState> state{ProcessState::Stage::Engine, [](ClientState& s) {
                                               WebClient::Shutdown();
                                               s.max_host_connections = 0;
                                           }};
    return *state;
}

// Creates the worker on first use and again after a Shutdown. Throws if curl cannot be
// initialised.
Worker& EnsureWorker() {
    ClientState& s = State();
    if (!s.worker) {
        // A function-local static, so curl is initialised once per process however many workers
        // follow, and a failure is remembered and thrown on each later call.
        static const CURLcode init = detail::Curl().curl_global_init(CURL_GLOBAL_DEFAULT);
        if (init != CURLE_OK)
            throw std::runtime_error(std::string("curl_global_init: ") +
                                     detail::Curl().curl_easy_strerror(init));
        s.worker = std::make_unique<Worker>(s.done);
        // A new worker knows nothing of a cap set earlier, so it is passed on before the first
        // order. 0 is skipped because it is already curl's default.
        if (s.max_host_connections != 0) s.worker->SetMaxHostConnections(s.max_host_connections);
    }
    return *s.worker;
}

// Marks the whole batch done before any handler runs, so a handler sees the other requests of its
// batch as done too. The request is moved into handlers_due last, after Complete has used it.
void Apply(std::vector<Completion> batch) {
    ClientState& s = State();
    for (auto& c : batch) {
        WebRequestAccess::Complete(*c.request.raw(), c.result, std::move(c.error), c.code, std::move(c.body),
                                   std::move(c.download_md5), c.over_body_limit);
        --s.outstanding;
        s.handlers_due.push_back(std::move(c.request));
    }
}

void RunHandlers() {
    ClientState& s = State();
    while (!s.handlers_due.empty()) {
        // Taken off the queue before its handler is called, because the handler may pump or add to
        // the queue. The local reference keeps the request alive during the call.
        Ref<WebRequest> r = std::move(s.handlers_due.front());
        s.handlers_due.pop_front();
        if (auto handler = WebRequestAccess::TakeHandler(*r.raw())) handler(*r.raw());
    }
}

/// Runs the due handlers that may run between frames; the others stay queued, in order.
void RunBetweenFrameHandlers() {
    ClientState& s = State();
    std::deque<Ref<WebRequest>> waiting;
    // Requests these handlers send hold the next frame's wait, not this one.
    const PendingIo::DeferScope defer;
    while (!s.handlers_due.empty()) {
        Ref<WebRequest> r = std::move(s.handlers_due.front());
        s.handlers_due.pop_front();
        if (r->handlerTiming() != WebRequest::HandlerTiming::AsSoonAsDone) {
            // Set aside in the order met, so the next full pump runs the remaining handlers in the
            // order their transfers finished.
            waiting.push_back(std::move(r));
            continue;
        }
        if (auto handler = WebRequestAccess::TakeHandler(*r.raw())) handler(*r.raw());
    }
    // Handlers may have queued more (a request that completed at once); keep them behind.
    for (auto& r : s.handlers_due) waiting.push_back(std::move(r));
    s.handlers_due = std::move(waiting);
}

}  // namespace

void WebClient::Start(Ref<WebRequest> request) {
    WebRequest* r = request.raw();
    // The values are matched by position and evaluated from left to right. r stays valid after the
    // first one moves the reference, because the order now holds it. The time-out becomes
    // milliseconds: 30 seconds gives 30000.
    TransferOrder order{
        std::move(request),       r->url_,     r->headers_,        r->timeout_seconds_ * 1000L,
        r->stall_seconds_,        r->ca_file_, r->max_body_bytes_, r->download_file_,
        PendingIo::Open(r->url_), r->post_,    r->upload_};
    ClientState& s = State();
    if (detail::IsLocalFileGet(order)) {
        if (!s.files) s.files = std::make_unique<detail::FileTransfers>(s.done);
        ++s.outstanding;
        s.files->Submit(std::move(order));
        return;
    }
    Worker& worker = EnsureWorker();
    // Counted only after EnsureWorker, which can throw; counting earlier would leave a request
    // outstanding that no completion could ever clear.
    ++s.outstanding;
    worker.Submit(std::move(order));
}

void WebClient::PumpCompletions() {
    Apply(State().done.Take());
    RunHandlers();
}

void WebClient::PumpBetweenFrames() {
    Apply(State().done.Take());
    RunBetweenFrameHandlers();
}

// Pumps before the first check, so even a time-out of 0 collects what has already finished. With
// neither worker running nothing more can arrive, so it returns at once instead of waiting for the
// deadline.
bool WebClient::WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        PumpCompletions();
        if (done()) return true;
        ClientState& s = State();
        if ((!s.worker && !s.files) || std::chrono::steady_clock::now() >= deadline) return done();
        s.done.Wait(deadline);
    }
}

// A request sent from a handler raises the count again, so the wait also covers chains of
// requests.
bool WebClient::WaitAll(std::chrono::milliseconds timeout) {
    return WaitUntil([] { return State().outstanding == 0 && State().handlers_due.empty(); }, timeout);
}

std::size_t WebClient::Outstanding() {
    return State().outstanding;
}

// Gives 0 when no worker is running; the count starts afresh with each new worker.
std::size_t WebClient::UnwokenSleeps() {
    const ClientState& s = State();
    return s.worker ? s.worker->UnwokenSleeps() : 0;
}

void WebClient::SetMaxHostConnections(long count) {
    ClientState& s = State();
    // Kept here as well as in the worker, so that the cap outlives a Shutdown and reaches a worker
    // started later.
    s.max_host_connections = count;
    if (s.worker) s.worker->SetMaxHostConnections(count);
}

void WebClient::Shutdown() {
    ClientState& s = State();
    if (!s.worker && !s.files) return;
    // Both workers are moved out of the state first, so a handler that sends a request below gets
    // a new worker instead of one that has stopped.
    std::unique_ptr<Worker> worker = std::move(s.worker);
    std::unique_ptr<detail::FileTransfers> files = std::move(s.files);
    if (worker) worker->Stop();
    if (files) files->Stop();
    // Must follow both Stop calls, which queue the aborted transfers. Handlers run last, when the
    // old workers are gone, and may themselves leave a new worker running.
    Apply(s.done.Take());
    worker.reset();
    files.reset();
    RunHandlers();
}

}  // namespace hollin::engine
