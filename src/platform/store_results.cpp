/*
 * Feeds purchase results given in advance to the live PlatformManager as their frames come up. The
 * constructor sorts them and adds a frame hook; the hook delivers what is due, marks it done and
 * notes results that had no receiver. Problems adds those not yet reached, so it is meant to be
 * read once the run is over.
 */
#include "platform/store_results.h"

#include <algorithm>

#include <fmt/format.h>

#include "binding/script_error.h"
#include "engine/base/frame_argument.h"
#include "engine/base/time.h"
#include "engine/scene/frame_hooks.h"
#include "platform/platform_manager.h"

namespace hollin::platform {

std::optional<StoreResult> ParseStoreResult(std::string_view argument) {
    const auto parsed = engine::ParseFrameArgument(argument);
    if (!parsed) return std::nullopt;
    return StoreResult{std::string(parsed->text), parsed->frame};
}

StoreResultFeed::StoreResultFeed(std::vector<StoreResult> results, ScriptErrorHandler on_script_error)
    : results_(std::move(results)),
      done_(results_.size(), false),
      on_script_error_(std::move(on_script_error)) {
    // Stable, so results for the same frame keep the order given. done_ needs no reordering, being
    // all false at this point.
    std::stable_sort(results_.begin(), results_.end(),
                     [](const StoreResult& a, const StoreResult& b) { return a.frame < b.frame; });
    if (!results_.empty()) hook_ = engine::FrameHooks::Add([this] { DeliverDue(); }, "store results");
}

StoreResultFeed::~StoreResultFeed() {
    if (hook_) engine::FrameHooks::Remove(hook_);
}

void StoreResultFeed::DeliverDue() {
    const std::int64_t frame = engine::Time::frameCount();
    for (size_t i = 0; i < results_.size(); ++i) {
        if (done_[i] || results_[i].frame != frame) continue;
        // Marked before the call, so a result is tried once even if there is no receiver or the
        // callback fails.
        done_[i] = true;
        PlatformManager* receiver = PlatformManager::Receiver();
        if (!receiver) {
            problems_.push_back(
                fmt::format("the store result for frame {} found no PlatformManager to receive it", frame));
            continue;
        }
        try {
            receiver->appstore_message(results_[i].text);
        } catch (const binding::ScriptError& e) {
            // A script error ends here, so the other results due in this frame still get their
            // turn.
            if (on_script_error_) on_script_error_(e);
        }
    }
}

std::vector<std::string> StoreResultFeed::Problems() const {
    std::vector<std::string> problems = problems_;
    for (size_t i = 0; i < results_.size(); ++i)
        if (!done_[i])
            problems.push_back(fmt::format("the run ended at frame {}, before the store result for frame {}",
                                           engine::Time::frameCount(), results_[i].frame));
    return problems;
}

}  // namespace hollin::platform
