#pragma once
// Purchase results delivered from outside the game, the way the platform's store side would: each at the
// start of a chosen frame, through PlatformManager::appstore_message of the live PlatformManager. The
// player's `--store-result TEXT@FRAME` makes one, so the relay can be driven end to end (results kept until
// a callback exists, then replayed in order). Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hollin::binding {
class ScriptError;
}

namespace hollin::platform {

struct StoreResult {
    std::string text;
    std::int64_t frame = 0;
};

/// Parses "TEXT@FRAME": the text (which may itself hold '@', or be empty) and a frame number from 1 up,
/// after the last '@'. Empty when there is no '@' or the frame is not such a number.
std::optional<StoreResult> ParseStoreResult(std::string_view argument);

class StoreResultFeed {
  public:
    using ScriptErrorHandler = std::function<void(const binding::ScriptError&)>;

    /// Delivers `results` at the start of their frames, those of one frame in the given order. A script
    /// error raised by the callback goes to `on_script_error`.
    StoreResultFeed(std::vector<StoreResult> results, ScriptErrorHandler on_script_error);
    ~StoreResultFeed();
    StoreResultFeed(const StoreResultFeed&) = delete;
    StoreResultFeed& operator=(const StoreResultFeed&) = delete;

    /// What went wrong, one line per result: a frame with no PlatformManager to receive it, or a frame the
    /// run ended before. Empty when every result was delivered.
    std::vector<std::string> Problems() const;

  private:
    void DeliverDue();

    std::vector<StoreResult> results_;  // by frame, stable
    std::vector<bool> done_;
    std::vector<std::string> problems_;
    ScriptErrorHandler on_script_error_;
    int hook_ = 0;
};

}  // namespace hollin::platform
