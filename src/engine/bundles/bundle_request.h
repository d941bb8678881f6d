#pragma once
// An asynchronous bundle load: a web request (file:// for a file) whose bytes are opened as a
// bundle on the main thread, inside WebClient::PumpCompletions, when the transfer has finished.
// Until then isDone() is false; afterwards exactly one of bundle() and error() is set.
// Main thread only.

#include <string>

#include "engine/bundles/bundle.h"
#include "engine/web/web_request.h"

namespace hollin::engine {

class BundleRequest : public Object {
  public:
    bool isDone() const { return done_; }
    /// The transfer's progress; 1 once done.
    float progress() const { return done_ ? 1.0f : web_->progress(); }
    /// Success, the fetch's ConnectionError or ProtocolError, or DataProcessingError when the
    /// bytes arrived but are not a readable bundle.
    WebResult result() const { return result_; }
    bool isNetworkError() const { return result_ == WebResult::ConnectionError; }
    bool isHttpError() const { return result_ == WebResult::ProtocolError; }
    /// Empty on success; otherwise the fetch's error or the BundleError text.
    const std::string& error() const { return error_; }
    long responseCode() const { return web_->responseCode(); }
    /// The opened bundle; empty until done and on failure.
    const Ref<Bundle>& bundle() const { return bundle_; }
    /// The underlying transfer.
    const Ref<WebRequest>& webRequest() const { return web_; }

    // Use Bundle::LoadFromFileAsync / LoadFromUrl; public only for MakeRef.
    BundleRequest(Ref<WebRequest> web, std::string source)
        : web_(std::move(web)), source_(std::move(source)) {}

  private:
    friend class Bundle;
    /// Sends the transfer; `source` names the bundle in errors.
    static Ref<BundleRequest> Start(std::string url, std::string source);
    /// Runs as the web request's completion handler.
    void Complete(WebRequest& web);

    Ref<WebRequest> web_;
    std::string source_;  // names the bundle in errors: the file path, or the URL
    bool done_ = false;
    WebResult result_ = WebResult::InProgress;
    std::string error_;
    Ref<Bundle> bundle_;
};

}  // namespace hollin::engine
