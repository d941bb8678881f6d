#pragma once
// A display for the window tests: the one $DISPLAY names, or else a virtual one (Xvfb) started for
// this test process and stopped when it exits. Where neither can be had, tests skip with one line
// saying why.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace hollin::testing {

class VirtualDisplay {
  public:
    /// "" once a display is there; otherwise why there is none.
    static const std::string& Ensure() {
        static VirtualDisplay display;
        return display.problem_;
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }

  private:
    VirtualDisplay() {
        if (const char* d = std::getenv("DISPLAY"); d && *d) return;
        int fds[2];
        if (::pipe(fds) != 0) {
            problem_ = "no display server can be started: no pipe";
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            const int devnull = ::open("/dev/null", O_RDWR);
            ::dup2(devnull, 1);
            ::dup2(devnull, 2);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten",
                     "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string number;
        char c;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (number.empty()) {
            problem_ = "no display server can be started (DISPLAY is unset and Xvfb did not start)";
            return;
        }
        ::setenv("DISPLAY", (":" + number).c_str(), 1);
    }
    pid_t pid_ = -1;
    std::string problem_;
};

}  // namespace hollin::testing
