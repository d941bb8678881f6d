#pragma once
// A GET request for an http://, https:// or file:// URL, or a POST of a body to an http:// or https:// one.
//
// Threading: the main thread creates, configures and sends a request and reads its results. The
// transfer runs on the web worker (web_client.h). The results (isDone, result, error,
// responseCode, bytes) change only on the main thread, inside WebClient::PumpCompletions or, while
// the frame loop waits between frames, WebClient::PumpBetweenFrames, so a task that polls isDone()
// once per frame sees a consistent request. progress() is the one value the worker updates while
// the transfer runs.
//
// https verifies the server's certificate and host name against the system's trust store (or the
// file given with SetCaFile). Redirects are followed (at most 10) to http and https only.
//
// A body is kept in memory (bytes()) unless a download file is set: then a successful response's
// body goes to that file as it arrives, hashed on the way, and never sits in memory whole. The file
// is written by the web worker only; the main thread may use it once the request is done.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/asset.h"
#include "engine/base/limit_setting.h"
#include "engine/base/object.h"

namespace hollin::engine {

enum class WebResult {
    InProgress,
    Success,
    ConnectionError,      // no answer: refused, unreachable, TLS failure, cut off, timed out, missing file
    ProtocolError,        // the server answered with a status of 400 or above
    DataProcessingError,  // the bytes arrived but could not be used (a damaged bundle, for instance)
};

struct WebLimits {
    /// The most a response body may hold: 1 GiB, the size of the largest bundle the loader opens.
    static inline LimitSetting<std::size_t> max_body_bytes{std::size_t{1} << 30};
};

class WebRequest : public Object {
  public:
    using CompletionHandler = std::function<void(WebRequest&)>;

    static Ref<WebRequest> Get(std::string url);
    /// A POST of `body`, with the header "Content-Type: <content_type>" unless that is empty. Throws
    /// std::invalid_argument for a content type that holds CR, LF or NUL.
    static Ref<WebRequest> Post(std::string url, Bytes body, const std::string& content_type);

    /// Adds a request header; only before Send. Throws std::invalid_argument for an empty name,
    /// or a name or value that holds CR, LF or NUL (which would smuggle in further headers).
    void SetRequestHeader(const std::string& name, const std::string& value);
    /// Fails the transfer when it takes longer than `seconds` in all (0: no limit, the default).
    void SetTimeout(int seconds) { timeout_seconds_ = seconds; }
    /// Trusts the certificates in this PEM file instead of the system's store.
    void SetCaFile(std::string path) { ca_file_ = std::move(path); }
    /// Fails the transfer, without keeping its bytes, once the body would grow past `bytes`
    /// (default: WebLimits::max_body_bytes). A server cannot make the client hold more.
    void SetMaxBodyBytes(std::size_t bytes) { max_body_bytes_ = bytes; }
    /// Fails the transfer (ConnectionError, "Operation too slow" or "Connection timed out") once it
    /// has gone `seconds` without receiving a byte, or has not connected within `seconds` (0: never,
    /// the default). Unlike SetTimeout this bounds silence, not length: a large body that keeps
    /// arriving, however slowly, is never cut.
    void SetStallTimeout(int seconds) { stall_seconds_ = seconds; }
    /// Writes the body of a successful (2xx) response to `path` as it arrives instead of keeping it
    /// in memory, computing its MD5 on the way (downloadMd5()). Only before Send; the folder must
    /// exist. The file is created, or emptied, when the transfer starts and removed after any failure
    /// (an error status, a cut-off body, a body over the limit, an abort), so a file left at `path` by
    /// a done request always holds the whole body. A local write that fails ends the transfer with
    /// DataProcessingError and "cannot write <path>: <reason>". An error status's body is kept in
    /// bytes() as usual.
    void SetDownloadFile(std::filesystem::path path);
    const std::filesystem::path& downloadFile() const { return download_file_; }

    /// When a completion handler runs. NextFrame: at the start of the first frame after the transfer
    /// ended, inside WebClient::PumpCompletions, with the frame's other results. AsSoonAsDone: as
    /// soon as the main thread learns of the end, also while the frame loop waits between frames
    /// (WebClient::PumpBetweenFrames): for host code that keeps a pipeline of transfers full, such as
    /// a download queue refilling its slots. Such a handler must not run scripts, which only ever
    /// run inside frames.
    enum class HandlerTiming { NextFrame, AsSoonAsDone };

    /// Starts the transfer. `on_done`, if given, runs on the main thread after the request becomes
    /// done, as `timing` says. An exception it throws is logged with the request's URL and goes no
    /// further: the other handlers run as usual. Throws std::logic_error when sent twice.
    void Send(CompletionHandler on_done = {}, HandlerTiming timing = HandlerTiming::NextFrame);
    HandlerTiming handlerTiming() const { return handler_timing_; }

    const std::string& url() const { return url_; }
    /// "GET" or "POST".
    const char* method() const { return post_ ? "POST" : "GET"; }
    /// What a POST sends (empty for a GET), and its content type.
    const Bytes& uploadData() const { return upload_; }
    const std::string& uploadContentType() const { return upload_type_; }
    bool isSent() const { return sent_; }
    bool isDone() const { return done_; }
    /// 0..1 while downloading (0 while the size is unknown), 1 once done successfully.
    float progress() const { return progress_.load(std::memory_order_relaxed); }
    WebResult result() const { return result_; }
    bool isNetworkError() const { return result_ == WebResult::ConnectionError; }
    bool isHttpError() const { return result_ == WebResult::ProtocolError; }
    /// Empty on success; otherwise what went wrong ("HTTP/1.1 404 Not Found", "Couldn't connect
    /// to server: ...").
    const std::string& error() const { return error_; }
    /// The HTTP status of the last response (0 for file:// and when no response arrived).
    long responseCode() const { return response_code_; }
    /// The response body (also for an HTTP error status, and the part that arrived of a body cut off).
    const Bytes& bytes() const { return bytes_; }
    std::string text() const { return std::string(bytes_.begin(), bytes_.end()); }
    /// Moves the body out; bytes() is empty afterwards.
    Bytes TakeBytes() { return std::exchange(bytes_, {}); }
    /// Whether the transfer failed because the body was, or was announced to be, larger than the
    /// limit (SetMaxBodyBytes): a failure that asking again cannot mend.
    bool overBodyLimit() const { return over_body_limit_; }
    /// With a download file, once done successfully: the MD5 of the bytes written to it (32 lower-case
    /// hexadecimal digits), the same as hashing the file afterwards. Empty otherwise.
    const std::string& downloadMd5() const { return download_md5_; }

    // Use Get(); public only for MakeRef.
    explicit WebRequest(std::string url) : url_(std::move(url)) {}

  private:
    friend class WebClient;
    friend struct WebRequestAccess;  // the web client's implementation

    std::string url_;
    std::vector<std::string> headers_;  // "Name: value"
    bool post_ = false;
    Bytes upload_;
    std::string upload_type_;
    int timeout_seconds_ = 0;
    int stall_seconds_ = 0;
    std::string ca_file_;
    std::filesystem::path download_file_;
    std::size_t max_body_bytes_ = WebLimits::max_body_bytes.Get();
    CompletionHandler on_done_;
    HandlerTiming handler_timing_ = HandlerTiming::NextFrame;
    bool sent_ = false;
    bool done_ = false;
    std::atomic<float> progress_{0.0f};  // written by the worker while the transfer runs
    WebResult result_ = WebResult::InProgress;
    std::string error_;
    long response_code_ = 0;
    Bytes bytes_;
    std::string download_md5_;
    bool over_body_limit_ = false;
};

/// `text` with every byte outside [A-Za-z0-9-._~/] percent-encoded, for a path inside a URL.
std::string PercentEncodePath(std::string_view text);

/// The file:// URL of `path` made absolute, with every byte outside [A-Za-z0-9-._~/] percent-encoded.
std::string FileUrl(const std::filesystem::path& path);

}  // namespace hollin::engine
