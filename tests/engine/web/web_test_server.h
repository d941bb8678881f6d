#pragma once
// A real HTTP(S) server on 127.0.0.1 for web request tests, on a port of the system's choosing.

#include <httplib.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace hollin::engine::test_support {

class TestServer {
  public:
    static constexpr std::size_t kKeepAliveRequests = 100000;

    /// Plain HTTP.
    TestServer() : server_(std::make_unique<httplib::Server>()) {}
    /// HTTPS with the given PEM certificate and key.
    TestServer(const std::string& cert, const std::string& key)
        : server_(std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str())) {
        if (!server_->is_valid()) throw std::runtime_error("TLS server could not load " + cert);
    }
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;
    ~TestServer() { Stop(); }

    httplib::Server& http() { return *server_; }

    /// Binds 127.0.0.1 and starts serving on a background thread; routes must be set before.
    void Start() {
        server_->set_tcp_nodelay(true);
        // The server's default closes a connection after 5 requests; the client then reconnects all
        // the time, and a burst of connects overflows the server's short listen backlog, whose
        // dropped connects retry only after the kernel's 1 s time-out.
        server_->set_keep_alive_max_count(kKeepAliveRequests);
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("test server could not bind 127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running()) std::this_thread::yield();
    }
    void Stop() {
        if (!thread_.joinable()) return;
        server_->stop();
        thread_.join();
    }

    int port() const { return port_; }
    std::string Url(const std::string& path, const char* scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace hollin::engine::test_support
