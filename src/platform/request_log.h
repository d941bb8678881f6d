#pragma once
// A stand-in for an outside service that only notes what it was asked to do: one JSON line per request,
// {"op": ..., <the request's fields>, "platform": ..., "time": ...}, appended to a file in the folder it is
// given (the player gives the data folder). Nothing leaves the machine. Main thread only.

#include <filesystem>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace hollin::platform {

class RequestLog {
  public:
    /// Records into `folder` / `file_name`; the folder must exist when the first request is written.
    RequestLog(const std::filesystem::path& folder, std::string_view file_name);

    /// Appends the request `op` with `fields` (an object; its keys go beside "op"), the platform the run
    /// behaves as, and the UTC time. Returns false, after a warning in the engine log, when the file cannot
    /// be written.
    bool Record(std::string_view op, const nlohmann::json& fields) const;

    const std::filesystem::path& File() const { return file_; }

  private:
    std::filesystem::path file_;
};

}  // namespace hollin::platform
