/*
 * Lets scripts make web requests, build form bodies and read responses. A script gets a request
 * from Get or Post, may set headers and a timeout, then calls Send, optionally with a function to
 * run at the end. The response can be read from the request itself or through handler views, which
 * hold a reference to the request and keep no data of their own.
 */
#include "script/faces/faces.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "binding/binding.h"
#include "engine/web/web_form.h"
#include "engine/web/web_request.h"
#include "script/util/script_errors.h"

namespace hollin::script {

namespace {

using binding::ClassRegistry;
using binding::FunctionRef;
using namespace engine;

/// What a request's download handler shows: its response.
class DownloadHandlerView final : public Object {
  public:
    explicit DownloadHandlerView(Ref<WebRequest> request) : request(std::move(request)) {}
    // Keeps the request alive while a script holds only the view. The view is made from an
    // existing request, so the getters below use the pointer without a null test.
    Ref<WebRequest> request;
};

/// What a POST request's upload handler shows: the body it sends.
class UploadHandlerView final : public Object {
  public:
    explicit UploadHandlerView(Ref<WebRequest> request) : request(std::move(request)) {}
    Ref<WebRequest> request;
};

}  // namespace

void RegisterWebFaces(ClassRegistry& r) {
    r.Class<WebRequest>("WebRequest")
        .Base<Object>()
        .Static("Get", [](const std::string& url) { return WebRequest::Get(url); })
        .Method("SetRequestHeader", [](WebRequest& w, const std::string& name,
                                       const std::string& value) { w.SetRequestHeader(name, value); })
        .Method("SetTimeout", [](WebRequest& w, int seconds) { w.SetTimeout(seconds); })
        // Send([function(request)]): the function runs on the main thread once the request is done.
        .Method("Send",
                [](WebRequest& w, std::optional<FunctionRef> on_done) {
                    // The function may be left out or may be given but empty; both cases send
                    // without a callback.
                    if (!on_done || !*on_done) {
                        w.Send();
                        return;
                    }
                    // The lambda is mutable because it releases its own function reference at the
                    // end.
                    w.Send([fn = std::move(*on_done)](WebRequest& done) mutable {
                        // Empty once the state is gone (a reboot while the request was in flight).
                        if (fn) {
                            // Catching the script error here also lets Release below run after a
                            // failed callback.
                            try {
                                // The script receives a counted reference, so it may keep the
                                // request after the callback returns.
                                fn.Invoke(Ref<WebRequest>(&done));
                            } catch (const binding::ScriptError& e) {
                                ScriptErrors::Report(e);
                            }
                        }
                        fn.Release();  // the request may be freed on the web worker later
                    });
                })
        .Property("url", [](const WebRequest& w) { return w.url(); })
        .Property("isSent", [](const WebRequest& w) { return w.isSent(); })
        .Property("isDone", [](const WebRequest& w) { return w.isDone(); })
        .Property("progress", [](const WebRequest& w) { return w.progress(); })
        .Property("error", [](const WebRequest& w) { return w.error(); })
        .Property("responseCode", [](const WebRequest& w) { return static_cast<double>(w.responseCode()); })
        .Property("isNetworkError", [](const WebRequest& w) { return w.isNetworkError(); })
        .Property("isHttpError", [](const WebRequest& w) { return w.isHttpError(); })
        .Property("text", [](const WebRequest& w) { return w.text(); })
        .Property("bytes", [](const WebRequest& w) { return w.bytes(); });

    // AddField has a text overload and an integer one; the latter writes the number in decimal, so
    // 42 is added as "42".
    r.Class<WebForm>("WebForm")
        .Base<Object>()
        .Constructor([] { return MakeRef<WebForm>(); })
        .Method(
            "AddField", [](WebForm& f, const std::string& n, const std::string& v) { f.AddField(n, v); },
            [](WebForm& f, const std::string& n, std::int64_t v) { f.AddField(n, std::to_string(v)); })
        .Method("AddBinaryData",
                [](WebForm& f, const std::string& n, const binding::Bytes& data,
                   std::optional<std::string> file, std::optional<std::string> mime) {
                    // A file name or media type left out is passed to the form as an empty string.
                    f.AddBinaryData(n, data, file.value_or(""), mime.value_or(""));
                })
        .Property("data", [](const WebForm& f) { return f.data(); })
        .Property("contentType", [](const WebForm& f) { return f.contentType(); });

    // Continues the WebRequest class begun above. Post has two overloads: a form supplies both the
    // body and its content type, while raw bytes take the type from an optional third argument.
    r.Class<WebRequest>("WebRequest")
        .Static(
            "Post",
            [](const std::string& url, const Ref<WebForm>& form) {
                // Turned into a script error here because the next line dereferences the form.
                if (!form) throw binding::HostError("WebRequest.Post: the form is nil");
                return WebRequest::Post(url, form->data(), form->contentType());
            },
            [](const std::string& url, const binding::Bytes& body, std::optional<std::string> content_type) {
                // Bytes sent without a stated type are labelled as generic binary data.
                return WebRequest::Post(url, body, content_type.value_or("application/octet-stream"));
            })
        .Property("method", [](const WebRequest& w) { return std::string(w.method()); })
        .Property("downloadHandler",
                  [](WebRequest& w) { return MakeRef<DownloadHandlerView>(Ref<WebRequest>(&w)); })
        .Property("uploadHandler", [](WebRequest& w) {
            // Going through string_view compares the text of the method, not a pointer. A request
            // with another method gives an empty reference, so scripts must test the handler
            // before using it.
            return std::string_view(w.method()) == "POST" ? MakeRef<UploadHandlerView>(Ref<WebRequest>(&w))
                                                          : Ref<UploadHandlerView>();
        });

    // The views appear to scripts as DownloadHandler and UploadHandler. They have no constructor,
    // so a script gets one only from a request's properties.
    r.BeginModule("Networking");
    r.Class<DownloadHandlerView>("DownloadHandler")
        .Base<Object>()
        .Property("isDone", [](const DownloadHandlerView& d) { return d.request.raw()->isDone(); })
        .Property("text", [](const DownloadHandlerView& d) { return d.request.raw()->text(); })
        .Property("data", [](const DownloadHandlerView& d) { return d.request.raw()->bytes(); });
    r.Class<UploadHandlerView>("UploadHandler")
        .Base<Object>()
        .Property("data", [](const UploadHandlerView& u) { return u.request.raw()->uploadData(); })
        .Property("contentType",
                  [](const UploadHandlerView& u) { return u.request.raw()->uploadContentType(); });
    r.EndModule();
}

}  // namespace hollin::script
