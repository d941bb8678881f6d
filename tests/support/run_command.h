#pragma once
// Runs a shell command the way a user would, for tests of the programs themselves.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace hollin::testing {

struct CommandResult {
    int status = -1;     // the exit status, or -1 when the command could not run or was killed
    std::string output;  // what it wrote to standard output (add 2>&1 to the command for errors too)
};

inline CommandResult RunCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    while (const size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        result.output.append(buffer.data(), n);
    const int raw = ::pclose(pipe);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

}  // namespace hollin::testing
