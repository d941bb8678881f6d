// Web requests against a real server on 127.0.0.1 and against file:// URLs: results, faults,
// completion on the main thread only, and bundles fetched over HTTP.

#include "engine/web/web_request.h"
#include "engine/web/web_form.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/base/md5.h"
#include "engine/bundles/bundle_request.h"
#include "engine/bundles/bundle_writer.h"
#include "engine/web/web_client.h"
#include "engine/web/web_test_server.h"

namespace hollin::engine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::TestServer;

/// A temporary directory, removed with its contents.
struct TempDir {
    TempDir() {
        // mkdtemp writes the name it picked over the six X characters, so the template has to be a
        // writable string and not a literal.
        std::string tmpl = (fs::temp_directory_path() / "hollin-web-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        path = tmpl;
    }
    // remove_all does not follow symbolic links: a link in the directory goes away, its target
    // stays.
    ~TempDir() { fs::remove_all(path); }
    fs::path path;
};

/// A port on 127.0.0.1 that nothing listens on: bound once by us, then released.
int ClosedPort() {
    // The port in `addr` is 0, so the kernel picks a free one on bind and getsockname reads it
    // back. The socket never listens, so a later connect to that port is refused at once instead
    // of hanging.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

// Sends a GET and pumps the client until it is done. The check is EXPECT and not ASSERT because
// ASSERT can only return from a void function; after a hang the caller still gets the unfinished
// request, and its own checks fail as well.
Ref<WebRequest> SendAndWait(const std::string& url, int timeout_seconds = 0) {
    Ref<WebRequest> r = WebRequest::Get(url);
    r->SetTimeout(timeout_seconds);
    r->Send();
    EXPECT_TRUE(WebClient::WaitUntil([&] { return r->isDone(); }, 20s)) << "hung: " << url;
    return r;
}

// Each test gets a new fixture, and so its own server, port and stall state, while WebClient is
// static and shared by all of them. Route handlers run on the server's threads and capture `this`,
// so what they read is either set before the request goes out or guarded by `stall_mu_`.
class WebRequestTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WebClient::SetMaxHostConnections(4);  // the test server's thread pool is small
        auto& http = server_.http();
        http.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello world", "text/plain");
        });
        http.Get("/echo-header", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("X-Token"), "text/plain");
        });
        http.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        // Promises 1000 bytes, sends 10, then drops the connection.
        http.Get("/truncated", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(1000, "application/octet-stream",
                                     [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                         // The length of 1000 has already gone out in the headers.
                                         // Returning false makes the server give up on the body,
                                         // so the client holds a 200 answer with 990 bytes
                                         // missing.
                                         sink.write("0123456789", 10);
                                         return false;
                                     });
        });
        http.Get("/redirect",
                 [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        http.Get("/redirect-to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
        // Answers only once released (or after 10 s), to stand for a server that stalls.
        http.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(stall_mu_);
            // The predicate makes a handler that arrives after the release pass straight through,
            // and the 10 s cap keeps a server thread from being held for good.
            stall_cv_.wait_for(lock, 10s, [this] { return released_; });
            res.set_content("late", "text/plain");
        });
        // What a POST sent, as the server read it.
        http.Post("/echo-post", [](const httplib::Request& req, httplib::Response& res) {
            // The first `|` parts the type from the body, which is sent back byte for byte, so the
            // test can compare NULs and line breaks too.
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body,
                            "application/octet-stream");
        });
        http.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
            std::string seen;
            // `params` and `files` are multimaps sorted by name, so the text comes out in name
            // order whatever order the client sent: a form with `name` and then `level` reads back
            // as `level=...;name=...;`.
            for (const auto& [name, value] : req.params) seen += name + "=" + value + ";";
            for (const auto& [name, file] : req.files)
                seen += name + ":" + file.filename + ":" + file.content_type + ":" + file.content + ";";
            res.set_content(seen, "text/plain");
        });
        http.Get("/bundle", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(bundle_bytes_, "application/octet-stream");
        });
        // Sends the headers and 1 of 1000 bytes, then nothing until released (or after 10 s). (curl
        // averages the speed over a few seconds: more bytes first would delay the verdict that long.)
        http.Get("/stall-mid-body", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(1000, "application/octet-stream",
                                     [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         // The provider is called again with the offset reached so
                                         // far: 0 writes the one byte, and the next call, at
                                         // offset 1, falls through to the wait.
                                         if (offset == 0) return sink.write("0", 1);
                                         std::unique_lock lock(stall_mu_);
                                         stall_cv_.wait_for(lock, 10s, [this] { return released_; });
                                         return false;
                                     });
        });
        http.Get("/large", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(large_, "application/octet-stream");
        });
        // Start comes after the last route, and the port is known only once it returns: a Url()
        // built earlier would carry port 0.
        server_.Start();
    }
    void TearDown() override {
        {
            // The order matters. Stalled handlers are released first, since Stop joins the
            // server's thread and would otherwise wait for them, up to 10 s. The client shuts down
            // next, which closes its kept-alive connections, and only then does the server stop.
            std::lock_guard lock(stall_mu_);
            released_ = true;
        }
        stall_cv_.notify_all();
        WebClient::Shutdown();
        server_.Stop();
        // The limit is static state of the client, so it is set back here; otherwise the 4 from
        // SetUp would carry over into tests outside this fixture.
        WebClient::SetMaxHostConnections(0);
    }

    // Declared first and so destroyed last: the members below are gone by the time its destructor
    // runs. TearDown therefore has to stop it while the handlers can still use them.
    TestServer server_;
    std::mutex stall_mu_;
    std::condition_variable stall_cv_;
    // Guarded by `stall_mu_`. Only TearDown sets it, so during a test a stalled route stays silent
    // for its full 10 s.
    bool released_ = false;
    // Read by the `/bundle` handler without a lock: fill it before the first request to that
    // route.
    std::string bundle_bytes_;
    // 3 MB that do not repeat, so a misplaced piece changes the digest.
    const std::string large_ = [] {
        std::string bytes(3 << 20, '\0');
        std::uint32_t x = 12345;
        // A linear congruential generator, wrapping modulo 2^32. The top byte of the state is used
        // because the low bits repeat quickly; the lowest byte alone would cycle within 256 steps.
        // From 12345 the first state is 87628868, which gives the byte 5.
        for (char& c : bytes) c = static_cast<char>((x = x * 1664525 + 1013904223) >> 24);
        return bytes;
    }();
};

TEST_F(WebRequestTest, GetsBodyCodeAndSendsHeaders) {
    Ref<WebRequest> r = WebRequest::Get(server_.Url("/echo-header"));
    r->SetRequestHeader("X-Token", "abc 123");
    r->Send();
    ASSERT_TRUE(WebClient::WaitUntil([&] { return r->isDone(); }, 20s));
    EXPECT_EQ(r->result(), WebResult::Success);
    EXPECT_EQ(r->responseCode(), 200);
    EXPECT_EQ(r->error(), "");
    EXPECT_EQ(r->text(), "abc 123");
    EXPECT_EQ(r->progress(), 1.0f);

    // After a redirect, the code and the body are those of the final answer, not of the 302.
    Ref<WebRequest> redirected = SendAndWait(server_.Url("/redirect"));
    EXPECT_EQ(redirected->responseCode(), 200);
    EXPECT_EQ(redirected->text(), "hello world");
}

TEST_F(WebRequestTest, PostsABodyAndFormsAsTheServerReadsThem) {
    // The explicit length of 6 keeps the NUL; without it the string would end after the `a`.
    const std::string raw("a\0b\r\nc", 6);
    Ref<WebRequest> plain = WebRequest::Post(server_.Url("/echo-post"), Bytes(raw.begin(), raw.end()), "x/y");
    EXPECT_STREQ(plain->method(), "POST");
    plain->Send();
    ASSERT_TRUE(WebClient::WaitUntil([&] { return plain->isDone(); }, 20s));
    EXPECT_EQ(plain->responseCode(), 200);
    EXPECT_EQ(plain->text(), "x/y|" + raw) << "every byte of the body, NULs included";
    // The content type becomes a header line, so a line break in it is refused by Post itself,
    // before there is a request to send.
    EXPECT_THROW(WebRequest::Post(server_.Url("/echo-post"), {}, "x\r\nX-Injected: 1"),
                 std::invalid_argument);

    WebForm fields;
    // The `&` and the spaces have to be escaped in the body: a bare `&` would end the value after
    // `Ann Lee ` and start another field.
    fields.AddField("name", "Ann Lee & co");
    fields.AddField("level", "7");
    EXPECT_EQ(fields.contentType(), "application/x-www-form-urlencoded");
    Ref<WebRequest> sent = WebRequest::Post(server_.Url("/form"), fields.data(), fields.contentType());
    sent->Send();
    ASSERT_TRUE(WebClient::WaitUntil([&] { return sent->isDone(); }, 20s));
    EXPECT_EQ(sent->text(), "level=7;name=Ann Lee & co;");

    // A file whose bytes hold the first boundary the form would pick, and a name that tries to leave its
    // header line.
    WebForm files;
    files.AddField("who\"\r\nX: 1", "me");
    // 24 characters of boundary line, one NUL and `end` make 28 bytes. The form has to search past
    // the NUL and see that boundary 0 occurs in the data, which is why the content type below
    // names boundary 1.
    const std::string content("--hollin-form-boundary-0\0end", 28);
    files.AddBinaryData("save", Bytes(content.begin(), content.end()), "save.bin", "application/x-save");
    EXPECT_EQ(files.contentType(), "multipart/form-data; boundary=hollin-form-boundary-1");
    Ref<WebRequest> upload = WebRequest::Post(server_.Url("/form"), files.data(), files.contentType());
    upload->Send();
    ASSERT_TRUE(WebClient::WaitUntil([&] { return upload->isDone(); }, 20s));
    // The quote, CR and LF of the name arrive as %22, %0D and %0A, so the name stayed on its
    // header line. The three colons in a row surround the empty file name and the empty content
    // type of the text field.
    EXPECT_EQ(upload->text(), "save:save.bin:application/x-save:" + content + ";who%22%0D%0AX: 1:::me;")
        << "the text field arrives as a part without a file name";
}

TEST_F(WebRequestTest, RefusesHeadersThatWouldInjectLines) {
    Ref<WebRequest> r = WebRequest::Get(server_.Url("/hello"));
    EXPECT_THROW(r->SetRequestHeader("X-A", "v\r\nX-Injected: 1"), std::invalid_argument);
    EXPECT_THROW(r->SetRequestHeader("X-A\nB", "v"), std::invalid_argument);
    EXPECT_THROW(r->SetRequestHeader("X-A: b", "v"), std::invalid_argument);
    EXPECT_THROW(r->SetRequestHeader("", "v"), std::invalid_argument);
    // Send freezes the request: a second Send or a late header is a logic_error, unlike the
    // invalid_argument for a malformed header above. Both checks run before any pump, so they hold
    // for a request that is still under way.
    r->Send();
    EXPECT_THROW(r->Send(), std::logic_error);
    EXPECT_THROW(r->SetRequestHeader("X-Late", "v"), std::logic_error);
    ASSERT_TRUE(WebClient::WaitAll(20s));
}

TEST_F(WebRequestTest, CompletionIsVisibleOnlyAfterAPumpOnTheMainThread) {
    const auto main_thread = std::this_thread::get_id();
    std::vector<std::string> order;
    Ref<WebRequest> a = WebRequest::Get(server_.Url("/hello"));
    a->Send([&](WebRequest& done) {
        EXPECT_EQ(std::this_thread::get_id(), main_thread);
        EXPECT_TRUE(done.isDone());
        order.push_back("a");
    });
    // Long enough for a local transfer to finish in the background, so the checks below can tell a
    // finished but undelivered request from a delivered one. It still counts as outstanding until
    // WaitAll pumps and runs the handler.
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(a->isDone());  // finished or not, nothing changes until the pump
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(WebClient::Outstanding(), 1u);
    ASSERT_TRUE(WebClient::WaitAll(20s));
    EXPECT_TRUE(a->isDone());
    EXPECT_EQ(order, std::vector<std::string>{"a"});
    EXPECT_EQ(WebClient::Outstanding(), 0u);
}

TEST_F(WebRequestTest, FaultsCompleteWithErrorTextAndCode) {
    struct Case {
        const char* label;
        std::string url;
        WebResult result;
        long code;
        const char* error;  // a fragment of error()
    };
    // The code column shows how far each transfer got: 0 when no HTTP answer came, 200 for a body
    // cut off after good headers, 302 when the redirect itself was answered but its target
    // refused. The checks after the loop use indexes 0 and 1, so new cases belong at the end.
    const std::vector<Case> cases = {
        {"closed port", "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x", WebResult::ConnectionError,
         0, "Couldn't connect"},
        {"404", server_.Url("/missing"), WebResult::ProtocolError, 404, "404 Not Found"},
        {"truncated body", server_.Url("/truncated"), WebResult::ConnectionError, 200, "partial file"},
        {"https to a plain http port", server_.Url("/hello", "https"), WebResult::ConnectionError, 0, "SSL"},
        {"redirect to file://", server_.Url("/redirect-to-file"), WebResult::ConnectionError, 302,
         "not supported"},
        {"unsupported scheme", "gopher://127.0.0.1/", WebResult::ConnectionError, 0, "not supported"},
    };
    std::vector<Ref<WebRequest>> requests;
    // Everything is sent before the first wait, so the faults overlap and one failing transfer
    // must not disturb the others.
    for (const auto& c : cases) {
        requests.push_back(WebRequest::Get(c.url));
        requests.back()->Send();
    }
    ASSERT_TRUE(WebClient::WaitAll(20s));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].label);
        const WebRequest& r = *requests[i];
        ASSERT_TRUE(r.isDone());
        EXPECT_EQ(r.result(), cases[i].result);
        EXPECT_EQ(r.responseCode(), cases[i].code);
        EXPECT_NE(r.error().find(cases[i].error), std::string::npos) << r.error();
    }
    EXPECT_EQ(requests[1]->text(), "no such page");  // an error page's body is kept
    EXPECT_TRUE(requests[1]->isHttpError());
    EXPECT_TRUE(requests[0]->isNetworkError());
}

TEST_F(WebRequestTest, TimeoutEndsAStalledTransfer) {
    // The limit of 1 s is well below the 10 s after which the route answers `late`. Were it
    // ignored, the request would end in Success, and the result check would catch that.
    Ref<WebRequest> r = SendAndWait(server_.Url("/stall"), 1);
    EXPECT_EQ(r->result(), WebResult::ConnectionError);
    EXPECT_NE(r->error().find("Timeout"), std::string::npos) << r->error();
}

TEST_F(WebRequestTest, AStallBoundsSilenceBeforeTheAnswerAndInsideTheBody) {
    // The first route sends not even a status line, the second goes quiet after headers and one
    // byte. Both have to end with the low-speed error, not with the overall timeout, which is not
    // set here.
    for (const char* path : {"/stall", "/stall-mid-body"}) {
        Ref<WebRequest> r = WebRequest::Get(server_.Url(path));
        r->SetStallTimeout(1);
        r->Send();
        ASSERT_TRUE(WebClient::WaitUntil([&] { return r->isDone(); }, 20s)) << path;
        EXPECT_EQ(r->result(), WebResult::ConnectionError) << path;
        EXPECT_NE(r->error().find("too slow"), std::string::npos) << path << ": " << r->error();
    }
    // A body that keeps arriving is not a stall.
    Ref<WebRequest> steady = WebRequest::Get(server_.Url("/large"));
    steady->SetStallTimeout(1);
    steady->Send();
    ASSERT_TRUE(WebClient::WaitUntil([&] { return steady->isDone(); }, 20s));
    EXPECT_EQ(steady->result(), WebResult::Success) << steady->error();
}

TEST_F(WebRequestTest, ADownloadFileGetsTheBodyAndItsDigestNotMemory) {
    TempDir dir;
    const fs::path file = dir.path / "large.part";
    Ref<WebRequest> r = WebRequest::Get(server_.Url("/large"));
    r->SetDownloadFile(file);
    r->Send();
    EXPECT_THROW(r->SetDownloadFile(dir.path / "late"), std::logic_error);
    ASSERT_TRUE(WebClient::WaitUntil([&] { return r->isDone(); }, 20s));
    ASSERT_EQ(r->result(), WebResult::Success) << r->error();
    EXPECT_TRUE(r->bytes().empty());
    // The first comparison checks the digest the request worked out, the second reads the file
    // back from disk, so a wrong digest and a wrong write show up separately.
    EXPECT_EQ(r->downloadMd5(), Md5Hex(large_));
    EXPECT_EQ(Md5HexOfFile(file), Md5Hex(large_));
    EXPECT_EQ(fs::file_size(file), large_.size());

    // Through a redirect only the final body is written; an empty body makes an empty file; file://
    // writes like http.
    std::ofstream(dir.path / "empty.txt", std::ios::binary).flush();
    // The last entry fetches the file downloaded above, so it depends on that part having passed.
    const struct {
        std::string url;
        std::string body;
    } more[] = {{server_.Url("/redirect"), "hello world"},
                {FileUrl(dir.path / "empty.txt"), ""},
                {FileUrl(file), large_}};
    for (const auto& c : more) {
        SCOPED_TRACE(c.url);
        // All three passes write to the same path, so each has to empty what the last one left: 11
        // bytes from `hello world`, then 0, then 3 MB. Leftover bytes would show in the file size.
        const fs::path out = dir.path / "out.part";
        Ref<WebRequest> m = WebRequest::Get(c.url);
        m->SetDownloadFile(out);
        m->Send();
        ASSERT_TRUE(WebClient::WaitUntil([&] { return m->isDone(); }, 20s));
        ASSERT_EQ(m->result(), WebResult::Success) << m->error();
        EXPECT_EQ(m->downloadMd5(), Md5Hex(c.body));
        EXPECT_EQ(fs::file_size(out), c.body.size());
        EXPECT_TRUE(m->bytes().empty());
    }
}

TEST_F(WebRequestTest, AFailedDownloadLeavesNoFile) {
    TempDir dir;
    // Writes go to a full device through a link, so the link, not the device, is what gets removed.
    fs::create_symlink("/dev/full", dir.path / "full");
    // A `limit` of 0 leaves the request's own body limit untouched.
    struct Case {
        const char* label;
        std::string url;
        fs::path file;
        std::size_t limit;
        WebResult result;
        const char* error;
    };
    const Case cases[] = {
        {"404", server_.Url("/missing"), dir.path / "a", 0, WebResult::ProtocolError, "404"},
        {"cut off", server_.Url("/truncated"), dir.path / "b", 0, WebResult::ConnectionError, "partial"},
        {"over the limit", server_.Url("/large"), dir.path / "c", 1000, WebResult::ConnectionError,
         "larger than the limit"},
        {"no folder", server_.Url("/hello"), dir.path / "none" / "d", 0, WebResult::DataProcessingError,
         "cannot create"},
        {"disk full", server_.Url("/large"), dir.path / "full", 0, WebResult::DataProcessingError,
         "cannot write"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Where the folder is missing or the device is full this write fails silently, as streams
        // do not throw by default. Those cases start without old contents.
        std::ofstream(c.file, std::ios::binary) << "old";  // emptied at the start, then removed
        Ref<WebRequest> r = WebRequest::Get(c.url);
        r->SetDownloadFile(c.file);
        if (c.limit) r->SetMaxBodyBytes(c.limit);
        r->Send();
        ASSERT_TRUE(WebClient::WaitUntil([&] { return r->isDone(); }, 20s));
        EXPECT_EQ(r->result(), c.result);
        EXPECT_NE(r->error().find(c.error), std::string::npos) << r->error();
        // symlink_status looks at the link itself. A plain exists would follow it to /dev/full and
        // report a file even after the link was removed.
        EXPECT_FALSE(fs::exists(fs::symlink_status(c.file))) << c.file;
        EXPECT_EQ(r->downloadMd5(), "");
    }
    EXPECT_TRUE(fs::exists("/dev/full"));
    // An error page's body is kept in memory, as without a file.
    Ref<WebRequest> page = WebRequest::Get(server_.Url("/missing"));
    page->SetDownloadFile(dir.path / "page");
    page->Send();
    ASSERT_TRUE(WebClient::WaitUntil([&] { return page->isDone(); }, 20s));
    EXPECT_EQ(page->text(), "no such page");

    // A transfer aborted by the shut-down removes its file too.
    Ref<WebRequest> aborted = WebRequest::Get(server_.Url("/stall-mid-body"));
    aborted->SetDownloadFile(dir.path / "aborted");
    aborted->Send();
    // Polls for up to 2000 x 10 ms = 20 s without pumping, since the file is created in the
    // background. The assertion after it makes sure the file was there, so that its absence at the
    // end means it was removed.
    for (int i = 0; i < 2000 && !fs::exists(dir.path / "aborted"); ++i) std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(fs::exists(dir.path / "aborted"));
    WebClient::Shutdown();
    EXPECT_NE(aborted->error().find("aborted"), std::string::npos) << aborted->error();
    EXPECT_FALSE(fs::exists(dir.path / "aborted"));
}

TEST_F(WebRequestTest, ShutdownCompletesTransfersStillRunning) {
    Ref<WebRequest> r = WebRequest::Get(server_.Url("/stall"));
    bool handled = false;
    r->Send([&](WebRequest&) { handled = true; });
    // Gives the request time to reach the server, so that Shutdown meets a running transfer.
    std::this_thread::sleep_for(100ms);
    WebClient::Shutdown();
    // No WaitUntil is needed: Shutdown itself completes the request and runs its handler before it
    // returns.
    EXPECT_TRUE(r->isDone());
    EXPECT_TRUE(handled);
    EXPECT_NE(r->error().find("aborted"), std::string::npos) << r->error();
    // The client starts again on the next request.
    EXPECT_EQ(SendAndWait(server_.Url("/hello"))->text(), "hello world");
}

TEST_F(WebRequestTest, ManyConcurrentRequestsAllComplete) {
    std::vector<Ref<WebRequest>> requests;
    for (int i = 0; i < 64; ++i) {
        // Even numbers get 404 and odd ones 200, so an answer handed to the wrong neighbour would
        // show. The 64 requests share the 4 connections SetUp allows.
        requests.push_back(WebRequest::Get(server_.Url(i % 2 ? "/hello" : "/missing")));
        requests.back()->Send();
    }
    ASSERT_TRUE(WebClient::WaitAll(30s));
    for (int i = 0; i < 64; ++i) EXPECT_EQ(requests[i]->responseCode(), i % 2 ? 200 : 404) << i;
}

TEST_F(WebRequestTest, ABodyLargerThanTheLimitFailsTheTransferAndIsNotKept) {
    // Announced by its length, and streamed without one.
    server_.Stop();
    TestServer server;
    const std::string big(64 * 1024, 'x');
    server.http().Get("/sized", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(big, "application/octet-stream");
    });
    server.http().Get("/streamed", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/octet-stream",
                                         [&](std::size_t, httplib::DataSink& sink) {
                                             // 16 x 64 KiB is 1 MiB, sent in chunks with no
                                             // Content-Length. The limit can therefore only be
                                             // enforced by counting the bytes as they arrive,
                                             // while `/sized` can be refused from its header.
                                             for (int i = 0; i < 16; ++i) sink.write(big.data(), big.size());
                                             sink.done();
                                             return true;
                                         });
    });
    server.Start();
    for (const char* path : {"/sized", "/streamed"}) {
        Ref<WebRequest> r = WebRequest::Get(server.Url(path));
        r->SetMaxBodyBytes(1000);
        r->Send();
        ASSERT_TRUE(WebClient::WaitUntil([&] { return r->isDone(); }, 20s)) << path;
        EXPECT_EQ(r->result(), WebResult::ConnectionError) << path;
        EXPECT_EQ(r->error(), "the response is larger than the limit of 1000 bytes") << path;
        EXPECT_TRUE(r->bytes().empty()) << path;
    }
    // At the limit exactly, the body arrives whole.
    Ref<WebRequest> fits = WebRequest::Get(server.Url("/sized"));
    // The limit is inclusive: 65536 bytes pass a limit of 65536.
    fits->SetMaxBodyBytes(big.size());
    fits->Send();
    ASSERT_TRUE(WebClient::WaitUntil([&] { return fits->isDone(); }, 20s));
    EXPECT_EQ(fits->result(), WebResult::Success) << fits->error();
    EXPECT_EQ(fits->bytes().size(), big.size());
    // The handlers refer to `big`, which is declared after `server` and so destroyed before it.
    // The server has to stop here, while `big` still exists.
    WebClient::Shutdown();
    server.Stop();
}

TEST_F(WebRequestTest, FileUrlsPresentAndMissing) {
    TempDir dir;
    const fs::path file = dir.path / "with space & ünïcode.txt";
    // Eight bytes with a NUL in the middle, so a reader that stops at the NUL would return only
    // `line`.
    std::ofstream(file, std::ios::binary) << std::string("line\0two", 8);
    Ref<WebRequest> present = SendAndWait(FileUrl(file));
    EXPECT_EQ(present->result(), WebResult::Success);
    EXPECT_EQ(present->text(), std::string("line\0two", 8));
    // A file URL has no HTTP status, so the code stays 0 even on success.
    EXPECT_EQ(present->responseCode(), 0);

    // Missing, not a file, and over the body limit: refused with nothing kept.
    Ref<WebRequest> missing = SendAndWait(FileUrl(dir.path / "missing.txt"));
    Ref<WebRequest> folder = SendAndWait(FileUrl(dir.path));
    for (const auto& r : {missing, folder}) {
        EXPECT_EQ(r->result(), WebResult::ConnectionError) << r->url();
        EXPECT_NE(r->error().find("Couldn't open file"), std::string::npos) << r->error();
        EXPECT_TRUE(r->bytes().empty());
    }
    Ref<WebRequest> large = WebRequest::Get(FileUrl(file));
    // One byte less than the file's 8.
    large->SetMaxBodyBytes(7);
    large->Send();
    ASSERT_TRUE(WebClient::WaitUntil([&] { return large->isDone(); }, 20s));
    EXPECT_EQ(large->error(), "the response is larger than the limit of 7 bytes");
    EXPECT_TRUE(large->bytes().empty());
    // The same file through "localhost", as curl reads it.
    const std::string url = FileUrl(file);
    Ref<WebRequest> local = SendAndWait("file://localhost" + url.substr(7));
    EXPECT_EQ(local->text(), std::string("line\0two", 8)) << local->error();
}

TEST_F(WebRequestTest, BundlesFetchedOverHttp) {
    TempDir dir;
    BundleWriter w("prefabs/loading.unity3d", false);
    w.Add("Prefabs/loading/LoadingPanel.prefab", {'{', '}'});
    w.Write(dir.path / "b.unity3d");
    std::ifstream in(dir.path / "b.unity3d", std::ios::binary);
    // The stream buffer iterators copy the raw bytes, white space included. This has to happen
    // before the first request below, which is what lets the handler read the string without a
    // lock.
    bundle_bytes_.assign(std::istreambuf_iterator<char>(in), {});

    // LoadFromUrl sends the request itself, so WaitAll is enough to complete all three.
    Ref<BundleRequest> good = Bundle::LoadFromUrl(server_.Url("/bundle"));
    Ref<BundleRequest> missing = Bundle::LoadFromUrl(server_.Url("/missing"));
    Ref<BundleRequest> foreign = Bundle::LoadFromUrl(server_.Url("/hello"));
    ASSERT_TRUE(WebClient::WaitAll(20s));
    ASSERT_TRUE(good->bundle()) << good->error();
    EXPECT_TRUE(good->bundle()->LoadAsset<DocumentAsset>("LoadingPanel.prefab"));
    EXPECT_TRUE(missing->isHttpError());
    EXPECT_EQ(missing->responseCode(), 404);
    EXPECT_FALSE(missing->bundle());
    // The transfer itself succeeded, but `hello world` is not a bundle, so the fault is one of
    // data processing and not of connection or protocol. Its text names the URL, to tell which
    // download was bad.
    EXPECT_EQ(foreign->result(), WebResult::DataProcessingError);
    EXPECT_NE(foreign->error().find(server_.Url("/hello")), std::string::npos) << foreign->error();
}

/// HTTPS against a certificate made for this run: trusted when its file is given, refused otherwise.
class WebRequestTlsTest : public ::testing::Test {
  protected:
    // Runs once for the suite, so the certificate is generated a single time; it lives in a static
    // because the fixture objects come and go with each test.
    static void SetUpTestSuite() {
        dir_ = new TempDir;
        const std::string cmd =
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
            "-subj /CN=localhost -addext subjectAltName=IP:127.0.0.1,DNS:localhost -keyout '" +
            Key() + "' -out '" + Cert() + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << "openssl could not make a test certificate";
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static std::string Cert() { return (dir_->path / "cert.pem").string(); }
    static std::string Key() { return (dir_->path / "key.pem").string(); }
    void TearDown() override { WebClient::Shutdown(); }

    static TempDir* dir_;
};
TempDir* WebRequestTlsTest::dir_ = nullptr;

TEST_F(WebRequestTlsTest, VerifiesTheServerCertificate) {
    TestServer server(Cert(), Key());
    server.http().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("secure", "text/plain");
    });
    server.Start();

    Ref<WebRequest> trusted = WebRequest::Get(server.Url("/hello", "https"));
    // Set on this request alone. The second one goes to the same server without it, so the CA file
    // is the only difference between success and refusal.
    trusted->SetCaFile(Cert());
    trusted->Send();
    Ref<WebRequest> untrusted = WebRequest::Get(server.Url("/hello", "https"));
    untrusted->Send();
    ASSERT_TRUE(WebClient::WaitAll(20s));
    EXPECT_EQ(trusted->result(), WebResult::Success) << trusted->error();
    EXPECT_EQ(trusted->text(), "secure");
    EXPECT_EQ(untrusted->result(), WebResult::ConnectionError);
    EXPECT_NE(untrusted->error().find("certificate"), std::string::npos) << untrusted->error();
    EXPECT_TRUE(untrusted->bytes().empty());
    WebClient::Shutdown();  // closes the kept-alive connection, so the server stops at once
}

}  // namespace
}  // namespace hollin::engine
