#pragma once
// A small Debug Adapter Protocol client for the tests, and the player run as a child process beside it.
//
// DapClient speaks the protocol's framing over a TCP connection to 127.0.0.1: requests go out with their
// sequence numbers; what comes back (responses and events, in any order) is kept until a test asks for
// it. Every wait is bounded; a wait that times out fails the test with what had arrived.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace hollin::testing {

using Json = nlohmann::json;
using namespace std::chrono_literals;

/// The player as a child process, its standard output and error in a file.
class PlayerProcess {
  public:
    PlayerProcess(const std::vector<std::string>& args, const std::filesystem::path& log) : log_(log) {
        pid_ = ::fork();
        if (pid_ == 0) {
            const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            std::vector<char*> argv;
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
    }
    ~PlayerProcess() {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    PlayerProcess(const PlayerProcess&) = delete;
    PlayerProcess& operator=(const PlayerProcess&) = delete;

    std::string Output() const {
        std::ifstream in(log_);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    /// The debugger's port, once the player has printed it.
    int Port(std::chrono::seconds timeout = 60s) const {
        static const std::regex line("the debugger listens on 127\\.0\\.0\\.1:([0-9]+)");
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < until) {
            std::smatch m;
            const std::string out = Output();
            if (std::regex_search(out, m, line)) return std::stoi(m[1].str());
            std::this_thread::sleep_for(20ms);
        }
        ADD_FAILURE() << "the player printed no port:\n" << Output();
        return 0;
    }
    /// The exit status, once the player ends; -1 when it did not within the time.
    int Wait(std::chrono::seconds timeout = 60s) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(20ms);
        }
        return -1;
    }

  private:
    std::filesystem::path log_;
    pid_t pid_ = -1;
    bool exited_ = false;
};

class DapClient {
  public:
    bool Connect(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~DapClient() {
        if (fd_ >= 0) ::close(fd_);
    }

    /// Sends a request; its sequence number.
    int Send(const std::string& command, Json arguments = Json::object()) {
        const Json request = {
            {"seq", ++seq_}, {"type", "request"}, {"command", command}, {"arguments", arguments}};
        const std::string body = request.dump();
        const std::string framed = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
        for (std::size_t sent = 0; sent < framed.size();) {
            const ssize_t n = ::send(fd_, framed.data() + sent, framed.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                ADD_FAILURE() << "cannot send " << command;
                break;
            }
            sent += static_cast<std::size_t>(n);
        }
        return seq_;
    }
    /// Sends a request and waits for its response (failing the test when it does not succeed, unless
    /// `may_fail`).
    Json Request(const std::string& command, Json arguments = Json::object(), bool may_fail = false) {
        const int seq = Send(command, std::move(arguments));
        Json r = Take([seq](const Json& m) { return m["type"] == "response" && m["request_seq"] == seq; });
        if (!may_fail) {
            EXPECT_EQ(r.value("success", false), true) << command << ": " << r.dump();
        }
        return r;
    }
    Json Event(const std::string& name) {
        return Take([&name](const Json& m) { return m["type"] == "event" && m["event"] == name; });
    }
    /// Whether the connection ends (the player closed it) within the time.
    bool Closed(std::chrono::seconds timeout = 20s) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < until)
            if (!Read(100ms)) return closed_;
        return closed_;
    }
    /// Everything received and not taken yet.
    std::string Pending() const {
        std::string out;
        for (const Json& m : received_) out += m.dump() + "\n";
        return out;
    }

  private:
    Json Take(const std::function<bool(const Json&)>& wanted, std::chrono::seconds timeout = 30s) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            for (auto it = received_.begin(); it != received_.end(); ++it) {
                if (!wanted(*it)) continue;
                Json m = std::move(*it);
                received_.erase(it);
                return m;
            }
            if (std::chrono::steady_clock::now() >= until || closed_) break;
            Read(100ms);
        }
        ADD_FAILURE() << "timed out; received meanwhile:\n" << Pending();
        return Json::object();
    }
    /// Reads what has arrived (waiting up to `wait`); false when nothing could be read.
    bool Read(std::chrono::milliseconds wait) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(wait.count())) <= 0) return false;
        char chunk[65536];
        const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n <= 0) {
            closed_ = true;
            return false;
        }
        buffer_.append(chunk, static_cast<std::size_t>(n));
        for (;;) {
            const auto end = buffer_.find("\r\n\r\n");
            if (end == std::string::npos) break;
            const auto at = buffer_.find("Content-Length: ");
            const std::size_t length = std::stoul(buffer_.substr(at + 16, end - at - 16));
            if (buffer_.size() < end + 4 + length) break;
            received_.push_back(Json::parse(buffer_.substr(end + 4, length)));
            buffer_.erase(0, end + 4 + length);
        }
        return true;
    }

    int fd_ = -1;
    int seq_ = 0;
    bool closed_ = false;
    std::string buffer_;
    std::deque<Json> received_;
};

}  // namespace hollin::testing
