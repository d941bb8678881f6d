/*
 * Links a web transfer to opening a bundle. Start creates the request before sending, so the
 * completion handler can hold it; Complete then records either the transfer's failure or the
 * outcome of opening the received bytes.
 */
#include "engine/bundles/bundle_request.h"

namespace hollin::engine {

Ref<BundleRequest> BundleRequest::Start(std::string url, std::string source) {
    Ref<WebRequest> web = WebRequest::Get(std::move(url));
    auto request = MakeRef<BundleRequest>(web, std::move(source));
    // The handler holds the request until the transfer completes; then the handler is dropped.
    web->Send([request](WebRequest& done) { request->Complete(done); });
    return request;
}

void BundleRequest::Complete(WebRequest& web) {
    done_ = true;
    if (web.result() != WebResult::Success) {
        result_ = web.result();
        error_ = "bundle \"" + source_ + "\": " + web.error();
        return;
    }
    try {
        bundle_ = Bundle::LoadFromMemory(web.TakeBytes(), source_);
        result_ = WebResult::Success;
    } catch (const BundleError& e) {
        // Only BundleError becomes a failed request; another exception type leaves this handler
        // with done_ already set.
        result_ = WebResult::DataProcessingError;
        error_ = e.what();
    }
}

Ref<BundleRequest> Bundle::LoadFromFileAsync(const std::filesystem::path& path) {
    // Errors name the plain path rather than the file URL that is fetched.
    return BundleRequest::Start(FileUrl(path), path.string());
}

Ref<BundleRequest> Bundle::LoadFromUrl(const std::string& url) {
    return BundleRequest::Start(url, url);
}

}  // namespace hollin::engine
