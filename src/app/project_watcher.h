#pragma once
// Hot reload's eyes: notices that a script or template under a project folder was saved.
//
// Polls the folder's files ending in ".lua", ".prefab" or ".scene" (their modification time and
// size) every kPollSeconds of wall-clock time, so a save is seen well within half a second. Symbolic
// links to folders are not followed; at most kMaxFiles files are watched (past that the rest is
// ignored, and said once on standard error). Main thread only.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace hollin::app {

class ProjectWatcher {
  public:
    static constexpr double kPollSeconds = 0.2;
    static constexpr std::size_t kMaxFiles = 20000;

    /// Takes the folder's present state as the starting point.
    explicit ProjectWatcher(std::filesystem::path folder);
    /// Whether anything watched was added, removed or changed since the last time this said true (or
    /// since construction). Looks at the disk only when kPollSeconds have passed since it last did.
    bool Changed();
    /// The first file found changed by the last Changed() that returned true.
    const std::string& changedFile() const { return changed_file_; }

  private:
    struct Stamp {
        std::filesystem::file_time_type time;
        std::uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    std::map<std::string, Stamp> Scan();

    std::filesystem::path folder_;
    std::map<std::string, Stamp> files_;
    std::chrono::steady_clock::time_point last_poll_;
    std::string changed_file_;
    bool said_too_many_ = false;
};

}  // namespace hollin::app
