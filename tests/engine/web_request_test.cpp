// Web requests against a real server on 127.0.0.1 and against file:// URLs: results, faults,
// completion on the main thread only, and bundles fetched over HTTP.

#include "engine/web_request.h"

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

#include "engine/bundle_request.h"
#include "engine/bundle_writer.h"
#include "engine/web_client.h"
#include "web_test_server.h"

namespace hollin::engine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::TestServer;

/// A temporary directory, removed with its contents.
struct TempDir {
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "hollin-web-XXXXXX").string();
        // mkdtemp writes the chosen name over the six X's in place, so it needs the string's own
        // buffer, and tmpl holds the real path afterwards.
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        path = tmpl;
    }
    ~TempDir() { fs::remove_all(path); }
    fs::path path;
};

/// A port on 127.0.0.1 that nothing listens on: bound once by us, then released.
int ClosedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The zeroed address asks for port 0, which makes the kernel pick a free one, and getsockname
    // then reads back which. As listen is never called, a connection to that port is refused at
    // once.
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

// Returns the request whether it succeeded or failed, so callers check the result themselves. The
// wait is an EXPECT because ASSERT cannot be used in a function that returns a value.
Ref<WebRequest> SendAndWait(const std::string& url, int timeout_seconds = 0) {
    Ref<WebRequest> r = WebRequest::Get(url);
    r->SetTimeout(timeout_seconds);
    r->Send();
    EXPECT_TRUE(WebClient::WaitUntil([&] { return r->isDone(); }, 20s)) << "hung: " << url;
    return r;
}

// Runs a local server whose routes each stand for one kind of answer: plain, error page, cut
// short, redirected or stalled. Handlers run on the server's threads while the tests run on the
// main thread, so the state behind the stalled route is guarded by a mutex.
class WebRequestTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WebClient::SetMaxHostConnections(4);  // the test server's thread pool is small
        auto& http = server_.http();
        http.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello world", "text/plain");
        });
        // Sends the header back as the body, so a test can see what actually reached the server.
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
                                         sink.write("0123456789", 10);
                                         // Returning false makes the server give up with 990 bytes
                                         // still owed. The status line has already gone out by
                                         // then, which is why the client sees code 200 together
                                         // with a connection error.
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
            // The predicate is checked before waiting, so a request that arrives after the release
            // is answered at once and no wake-up can be missed.
            stall_cv_.wait_for(lock, 10s, [this] { return released_; });
            res.set_content("late", "text/plain");
        });
        http.Get("/bundle", [this](const httplib::Request&, httplib::Response& res) {
            // Read when the request arrives, without a lock, so a test has to fill the bytes
            // before it sends anything to this route.
            res.set_content(bundle_bytes_, "application/octet-stream");
        });
        // Comes last because the routes must be in place before serving starts. The port is
        // unknown until now, so URLs can be built only after this call.
        server_.Start();
    }
    void TearDown() override {
        {
            // Stalled handlers are released first, because stopping the server joins its thread
            // and could otherwise wait up to 10 s for them. The client then closes its
            // connections, and the server stops last.
            std::lock_guard lock(stall_mu_);
            released_ = true;
        }
        stall_cv_.notify_all();
        WebClient::Shutdown();
        server_.Stop();
        // The setting belongs to the whole process, so it is put back for the tests that follow.
        WebClient::SetMaxHostConnections(0);
    }

    // The handlers use the members below, so TearDown has to stop the server before the fixture is
    // destroyed.
    TestServer server_;
    std::mutex stall_mu_;
    std::condition_variable stall_cv_;
    // Guarded by stall_mu_. Once true it stays true, since every test gets a new fixture.
    bool released_ = false;
    std::string bundle_bytes_;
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

    // The redirect is followed: code and body are those of the target page, not the 302 in
    // between.
    Ref<WebRequest> redirected = SendAndWait(server_.Url("/redirect"));
    EXPECT_EQ(redirected->responseCode(), 200);
    EXPECT_EQ(redirected->text(), "hello world");
}

TEST_F(WebRequestTest, RefusesHeadersThatWouldInjectLines) {
    Ref<WebRequest> r = WebRequest::Get(server_.Url("/hello"));
    // Line breaks in a value or a name, a colon in a name and an empty name would all change how
    // the header block is read, so they must be refused before anything is sent.
    EXPECT_THROW(r->SetRequestHeader("X-A", "v\r\nX-Injected: 1"), std::invalid_argument);
    EXPECT_THROW(r->SetRequestHeader("X-A\nB", "v"), std::invalid_argument);
    EXPECT_THROW(r->SetRequestHeader("X-A: b", "v"), std::invalid_argument);
    EXPECT_THROW(r->SetRequestHeader("", "v"), std::invalid_argument);
    // The refused headers leave the request usable. After this first Send, a second one or a late
    // header is a misuse of the object and raises logic_error instead of invalid_argument.
    r->Send();
    EXPECT_THROW(r->Send(), std::logic_error);
    EXPECT_THROW(r->SetRequestHeader("X-Late", "v"), std::logic_error);
    // Lets the started transfer finish, so none is left running at teardown.
    ASSERT_TRUE(WebClient::WaitAll(20s));
}

TEST_F(WebRequestTest, CompletionIsVisibleOnlyAfterAPumpOnTheMainThread) {
    const auto main_thread = std::this_thread::get_id();
    std::vector<std::string> order;
    Ref<WebRequest> a = WebRequest::Get(server_.Url("/hello"));
    // The handler refers to local variables, so it has to run before the test returns. The WaitAll
    // below sees to that.
    a->Send([&](WebRequest& done) {
        EXPECT_EQ(std::this_thread::get_id(), main_thread);
        EXPECT_TRUE(done.isDone());
        order.push_back("a");
    });
    // A plain sleep, because WaitUntil would pump and deliver the completion. It gives the
    // transfer time to finish in the background without the main thread noticing.
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(a->isDone());  // finished or not, nothing changes until the pump
    EXPECT_TRUE(order.empty());
    // A transfer counts as outstanding until its completion has been delivered, even if the bytes
    // have already arrived.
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
    // Code 0 means that no HTTP response arrived. The cut-off body keeps its 200 and the refused
    // redirect its 302, because those headers came in before the fault. Only a complete answer
    // with an error status counts as a protocol error.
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
    // All the cases are in flight together. Requests are stored in the order of the cases, so an
    // index links the two: 0 is the closed port and 1 the 404 page.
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
        // Only a fragment is compared, and the full text is printed if it is not found.
        EXPECT_NE(r.error().find(cases[i].error), std::string::npos) << r.error();
    }
    EXPECT_EQ(requests[1]->text(), "no such page");  // an error page's body is kept
    EXPECT_TRUE(requests[1]->isHttpError());
    EXPECT_TRUE(requests[0]->isNetworkError());
}

TEST_F(WebRequestTest, TimeoutEndsAStalledTransfer) {
    // The route holds its answer for up to 10 s and the helper waits up to 20 s, so only the 1 s
    // limit can end the transfer early with an error.
    Ref<WebRequest> r = SendAndWait(server_.Url("/stall"), 1);
    EXPECT_EQ(r->result(), WebResult::ConnectionError);
    EXPECT_NE(r->error().find("Timeout"), std::string::npos) << r->error();
}

TEST_F(WebRequestTest, ShutdownCompletesTransfersStillRunning) {
    Ref<WebRequest> r = WebRequest::Get(server_.Url("/stall"));
    bool handled = false;
    r->Send([&](WebRequest&) { handled = true; });
    // Gives the transfer time to reach the stalled route, so that Shutdown meets it running.
    std::this_thread::sleep_for(100ms);
    // Has to finish the request and run its handler before returning, as nothing pumps between
    // this call and the checks.
    WebClient::Shutdown();
    EXPECT_TRUE(r->isDone());
    EXPECT_TRUE(handled);
    EXPECT_NE(r->error().find("aborted"), std::string::npos) << r->error();
    // The client starts again on the next request.
    EXPECT_EQ(SendAndWait(server_.Url("/hello"))->text(), "hello world");
}

TEST_F(WebRequestTest, ManyConcurrentRequestsAllComplete) {
    std::vector<Ref<WebRequest>> requests;
    // Far more requests than the four connections allowed, so most have to queue. Alternating the
    // two routes shows that each answer lands in the request that asked for it.
    for (int i = 0; i < 64; ++i) {
        requests.push_back(WebRequest::Get(server_.Url(i % 2 ? "/hello" : "/missing")));
        requests.back()->Send();
    }
    ASSERT_TRUE(WebClient::WaitAll(30s));
    for (int i = 0; i < 64; ++i) EXPECT_EQ(requests[i]->responseCode(), i % 2 ? 200 : 404) << i;
}

TEST_F(WebRequestTest, ABodyLargerThanTheLimitFailsTheTransferAndIsNotKept) {
    // Announced by its length, and streamed without one.
    server_.Stop();
    // A server of its own, because routes must be set before serving starts and the fixture's
    // server is already running.
    TestServer server;
    // 65536 bytes, far over the limit of 1000 used below and also the exact limit in the last
    // part.
    const std::string big(64 * 1024, 'x');
    server.http().Get("/sized", [&](const httplib::Request&, httplib::Response& res) {
        // Sends a Content-Length, so the client can tell from the headers that the body is too
        // large.
        res.set_content(big, "application/octet-stream");
    });
    server.http().Get("/streamed", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/octet-stream",
                                         [&](std::size_t, httplib::DataSink& sink) {
                                             // 16 * 65536 bytes make 1 MiB in chunks with no
                                             // length announced, so the limit can only be noticed
                                             // while data arrives.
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
        // Bytes received before the limit was hit are dropped, so a caller never takes a part for
        // the whole.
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
    WebClient::Shutdown();
    // The handlers refer to big, which is declared after the server and so destroyed before it.
    // Stopping here ends their use of it in time.
    server.Stop();
}

TEST_F(WebRequestTest, FileUrlsPresentAndMissing) {
    TempDir dir;
    // The space, the ampersand and the non-ASCII letters have to survive the trip into a URL and
    // back.
    const fs::path file = dir.path / "with space & ünïcode.txt";
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is requested. The explicit length keeps the embedded zero byte: 4 + 1 + 3 = 8.
    std::ofstream(file, std::ios::binary) << std::string("line\0two", 8);
    Ref<WebRequest> present = SendAndWait(FileUrl(file));
    EXPECT_EQ(present->result(), WebResult::Success);
    EXPECT_EQ(present->text(), std::string("line\0two", 8));
    // A file has no HTTP status, so the code stays 0 even on success.
    EXPECT_EQ(present->responseCode(), 0);

    Ref<WebRequest> missing = SendAndWait(FileUrl(dir.path / "missing.txt"));
    EXPECT_EQ(missing->result(), WebResult::ConnectionError);
    EXPECT_NE(missing->error().find("file"), std::string::npos) << missing->error();
    EXPECT_TRUE(missing->bytes().empty());
}

TEST_F(WebRequestTest, BundlesFetchedOverHttp) {
    TempDir dir;
    BundleWriter w("prefabs/loading.unity3d", false);
    w.Add("Prefabs/loading/LoadingPanel.prefab", {'{', '}'});
    w.Write(dir.path / "b.unity3d");
    std::ifstream in(dir.path / "b.unity3d", std::ios::binary);
    // Done before the first request goes out, because the server's thread reads these bytes
    // without a lock.
    bundle_bytes_.assign(std::istreambuf_iterator<char>(in), {});

    Ref<BundleRequest> good = Bundle::LoadFromUrl(server_.Url("/bundle"));
    Ref<BundleRequest> missing = Bundle::LoadFromUrl(server_.Url("/missing"));
    // This route answers 200 with plain text: the transfer works, but the body is no bundle, so
    // the fault is one of data and not of the connection.
    Ref<BundleRequest> foreign = Bundle::LoadFromUrl(server_.Url("/hello"));
    ASSERT_TRUE(WebClient::WaitAll(20s));
    // Stops here on a null bundle, which the next line would otherwise use.
    ASSERT_TRUE(good->bundle()) << good->error();
    // The asset was added under its full path and is found here by its file name alone.
    EXPECT_TRUE(good->bundle()->LoadAsset<DocumentAsset>("LoadingPanel.prefab"));
    EXPECT_TRUE(missing->isHttpError());
    EXPECT_EQ(missing->responseCode(), 404);
    EXPECT_FALSE(missing->bundle());
    EXPECT_EQ(foreign->result(), WebResult::DataProcessingError);
    EXPECT_NE(foreign->error().find(server_.Url("/hello")), std::string::npos) << foreign->error();
}

/// HTTPS against a certificate made for this run: trusted when its file is given, refused otherwise.
class WebRequestTlsTest : public ::testing::Test {
  protected:
    // Runs once for the whole suite, since making a key pair starts an outside program. The tests
    // share the resulting files.
    static void SetUpTestSuite() {
        dir_ = new TempDir;
        const std::string cmd =
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
            "-subj /CN=localhost -addext subjectAltName=IP:127.0.0.1,DNS:localhost -keyout '" +
            Key() + "' -out '" + Cert() + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << "openssl could not make a test certificate";
    }
    static void TearDownTestSuite() {
        // Deleting the directory object also removes the certificate and the key from disk.
        delete dir_;
        dir_ = nullptr;
    }
    // Usable only between the suite's set-up and tear-down, while dir_ points to a directory.
    static std::string Cert() { return (dir_->path / "cert.pem").string(); }
    static std::string Key() { return (dir_->path / "key.pem").string(); }
    // Also covers a test that ended early at an ASSERT, before its own Shutdown.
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
    // The certificate is self-signed, so it acts as its own authority: naming it as the CA file is
    // enough to trust the server.
    trusted->SetCaFile(Cert());
    trusted->Send();
    // Same server and same URL but no CA file, so the missing trust is the only difference between
    // the two requests.
    Ref<WebRequest> untrusted = WebRequest::Get(server.Url("/hello", "https"));
    untrusted->Send();
    ASSERT_TRUE(WebClient::WaitAll(20s));
    EXPECT_EQ(trusted->result(), WebResult::Success) << trusted->error();
    EXPECT_EQ(trusted->text(), "secure");
    EXPECT_EQ(untrusted->result(), WebResult::ConnectionError);
    EXPECT_NE(untrusted->error().find("certificate"), std::string::npos) << untrusted->error();
    // The handshake fails before any HTTP is exchanged, so there is no body to keep.
    EXPECT_TRUE(untrusted->bytes().empty());
    WebClient::Shutdown();  // closes the kept-alive connection, so the server stops at once
}

}  // namespace
}  // namespace hollin::engine
