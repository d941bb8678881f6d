#pragma once
// Where a run's output goes, for people and for CI:
// - the scripts' print lines: standard output, always;
// - warnings and errors: standard error, once each, with the frame they were written in;
// - the engine's information lines: standard error with --log, with their frame numbers;
// - with --log-file FILE, all of it (and the player's own messages) in FILE as well, every line with
//   its frame number, whatever --log says.
// Lines come from any thread; a line written off the main thread carries the frame the main thread
// was in when that frame began.

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace hollin::app {

class LogOutput {
  public:
    /// Takes over the engine log's sinks until destroyed. Throws std::runtime_error when the log file
    /// cannot be opened.
    LogOutput(bool show_info, const std::string& log_file);
    ~LogOutput();
    LogOutput(const LogOutput&) = delete;
    LogOutput& operator=(const LogOutput&) = delete;

    /// Whether the engine must keep its information lines: for standard error or for the file.
    bool WantsInfo() const { return show_info_ || file_ != nullptr; }

    /// A message of the player itself ("hollin: ..."): standard error, and the file.
    static void Message(std::string_view text);

  private:
    std::int64_t Frame() const;
    void ToFile(std::string_view kind, std::string_view text);

    bool show_info_;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_{nullptr, &std::fclose};
    std::thread::id main_thread_ = std::this_thread::get_id();
    std::atomic<std::int64_t> frame_{0};
    int hook_ = 0;
};

}  // namespace hollin::app
