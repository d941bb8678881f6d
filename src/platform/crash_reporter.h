#pragma once
// The crash reporter: a local stand-in that records unhandled script and host errors as JSON lines
// in "crash_reports.jsonl" inside the folder it is given (the player gives the data folder).
// Host errors are exceptions that escape the frame loop (host_errors.h) and, while the reporter is active,
// fatal signals (fatal_signals.h: the reporter installs their handlers when it becomes active and removes
// them when it is destroyed). Nothing leaves the machine. Main thread only.

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace hollin::platform {

enum class CrashKind { Script, Host };

class CrashReporter {
  public:
    static constexpr const char* kFileName = "crash_reports.jsonl";
    /// The application id's form: this many lower-case hexadecimal characters.
    static constexpr std::size_t kAppIdLength = 10;

    /// Records into `folder`, which must exist when the first report is written.
    explicit CrashReporter(std::filesystem::path folder);
    ~CrashReporter();
    CrashReporter(const CrashReporter&) = delete;
    CrashReporter& operator=(const CrashReporter&) = delete;

    /// Initialises the reporter with its application id. An id of the wrong form is refused with a
    /// warning in the engine log and leaves the reporter as it was. Returns whether it was accepted.
    bool Init(std::string_view app_id);

    /// Enables the handler for unhandled errors. It takes effect once the reporter is initialised;
    /// the order of the two calls does not matter.
    void EnableHandler();

    /// Whether Report records anything: initialised and with the handler enabled.
    bool Active() const { return !app_id_.empty() && handler_enabled_; }

    /// Appends {"kind":"script"|"host","app_id":...,"message":...,"traceback":...,<details>,"time":...} when
    /// active; `details` (an object, or null for none) adds what else helps find the cause. Returns whether a
    /// report was written.
    bool Report(CrashKind kind, std::string_view message, std::string_view traceback);
    bool Report(CrashKind kind, std::string_view message, std::string_view traceback,
                const nlohmann::json& details);

    const std::filesystem::path& File() const { return file_; }

  private:
    /// Installs the fatal-signal handlers once the reporter is active.
    void InstallSignalsWhenActive();

    std::filesystem::path file_;
    std::string app_id_;
    bool handler_enabled_ = false;
};

}  // namespace hollin::platform
