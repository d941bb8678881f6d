#pragma once
// The player as a process of its own, for tests that kill it at chosen moments.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace hollin::update::testing {

/// A running player; killed and reaped when it goes out of scope.
class PlayerProcess {
  public:
    /// `extra_env` ("NAME=value" each) is added to the test's own environment.
    PlayerProcess(std::vector<std::string> args, const std::filesystem::path& output,
                  std::vector<std::string> extra_env = {}) {
        args.insert(args.begin(), std::string(HOLLIN_BIN_DIR) + "/hollin");
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (char** e = environ; *e; ++e) envp.push_back(*e);
        for (auto& e : extra_env) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) pid_ = -1;
    }
    PlayerProcess(const PlayerProcess&) = delete;
    PlayerProcess& operator=(const PlayerProcess&) = delete;
    ~PlayerProcess() {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
    }
    bool started() const { return pid_ > 0; }
    bool Exited() {
        if (reaped_) return true;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
        Record(status);
        return true;
    }
    /// Waits for the end; the exit status, or -1 for a killed process.
    int Wait() {
        if (!reaped_) {
            int status = 0;
            ::waitpid(pid_, &status, 0);
            Record(status);
        }
        return status_;
    }
    void Kill() {
        ::kill(pid_, SIGKILL);
        Wait();
    }

  private:
    void Record(int status) {
        reaped_ = true;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    pid_t pid_ = -1;
    bool reaped_ = false;
    int status_ = -1;
};

}  // namespace hollin::update::testing
