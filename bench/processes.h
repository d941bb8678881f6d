#pragma once
// Programs started by the whole-process comparisons: the player beside the benchmark's binary, and
// standard tools from the path.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace hollin::bench {

/// Runs a program to its end and returns its exit status (-1 when it did not exit normally).
/// The program's standard output and error are the benchmark's.
inline int Run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// The player beside this benchmark's binary.
inline std::string PlayerPath() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "hollin").string();
}

/// Whether `program` is found on the path.
inline bool OnPath(const std::string& program) {
    return Run({"sh", "-c", "command -v " + program + " >/dev/null"}) == 0;
}

}  // namespace hollin::bench
