/*
 * Prepares a request and hands it over once. Get and Post make a fresh object, the two setters
 * defined here refuse changes once sent_ is set, and Send sets that flag before passing the
 * request to WebClient::Start. The free functions at the end turn a local path into a URL that Get
 * can take.
 */
#include "engine/web/web_request.h"

#include <stdexcept>

#include "engine/scene/isolated_call.h"
#include "engine/web/web_client.h"

namespace hollin::engine {

Ref<WebRequest> WebRequest::Get(std::string url) {
    return MakeRef<WebRequest>(std::move(url));
}

Ref<WebRequest> WebRequest::Post(std::string url, Bytes body, const std::string& content_type) {
    auto request = MakeRef<WebRequest>(std::move(url));
    request->post_ = true;
    request->upload_ = std::move(body);
    if (!content_type.empty()) request->SetRequestHeader("Content-Type", content_type);
    request->upload_type_ = content_type;
    return request;
}

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
    if (sent_) throw std::logic_error("request headers set after Send: " + url_);
    // The length is given because a view made from the literal alone would stop at the NUL and let
    // that byte through.
    constexpr std::string_view kForbidden{"\r\n\0", 3};
    // A colon would end the name early: "A:B" with value "c" would go out as header A with value
    // "B: c".
    if (name.empty() || name.find_first_of(kForbidden) != std::string::npos ||
        name.find(':') != std::string::npos)
        throw std::invalid_argument("bad request header name \"" + name + "\"");
    if (value.find_first_of(kForbidden) != std::string::npos)
        throw std::invalid_argument("request header \"" + name + "\" has a line break or NUL in its value");
    headers_.push_back(name + ": " + value);
}

void WebRequest::SetDownloadFile(std::filesystem::path path) {
    if (sent_) throw std::logic_error("download file set after Send: " + url_);
    download_file_ = std::move(path);
}

void WebRequest::Send(CompletionHandler on_done, HandlerTiming timing) {
    if (sent_) throw std::logic_error("request sent twice: " + url_);
    sent_ = true;
    handler_timing_ = timing;
    // The wrapper receives the request as an argument; a Ref to it captured here would sit in the
    // request's own on_done_ and keep it alive in a cycle.
    if (on_done) {
        // Each handler runs under its own catch, so one that fails cannot keep the others waiting.
        on_done_ = [handler = std::move(on_done)](WebRequest& done) {
            RunIsolated([&] { return "the completion handler of the web request " + done.url(); },
                        [&] { handler(done); });
        };
    }
    WebClient::Start(Ref<WebRequest>(this));
}

std::string PercentEncodePath(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Unsigned, since a negative char shifted right would index before kHex. '%' is encoded too,
    // so encoding twice turns "%20" into "%2520".
    for (const unsigned char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string FileUrl(const std::filesystem::path& path) {
    return "file://" + PercentEncodePath(std::filesystem::absolute(path).lexically_normal().string());
}

}  // namespace hollin::engine
