#pragma once
// The analytics service: a local stand-in that records its events as JSON lines in
// "analytics.jsonl" inside the folder it is given (the player gives the data folder). Nothing
// leaves the machine. Main thread only.

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace hollin::platform {

class Analytics {
  public:
    static constexpr const char* kFileName = "analytics.jsonl";
    /// The application id's form: this many upper-case hexadecimal characters.
    static constexpr std::size_t kAppIdLength = 32;

    /// Records into `folder`, which must exist when the first record is written.
    explicit Analytics(std::filesystem::path folder);

    /// Opens a session: appends {"event":"session_start","app_id":...,"channel":...,"time":...}.
    /// An application id of the wrong form is refused with a warning in the engine log and leaves
    /// the service as it was. Calling it again (a reboot) opens a new session and records it too.
    /// Returns whether the session was opened and recorded.
    bool Start(std::string_view app_id, std::string_view channel);

    /// Records {"event":name,"fields":fields,"time":...} in the open session; does nothing and
    /// returns false when no session is open.
    bool OnEvent(std::string_view name, const nlohmann::json& fields = nlohmann::json::object());

    bool Started() const { return started_; }
    const std::filesystem::path& File() const { return file_; }

  private:
    std::filesystem::path file_;
    bool started_ = false;
};

}  // namespace hollin::platform
