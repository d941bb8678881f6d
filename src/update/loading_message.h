#pragma once
// The body of the update notifications ("UpdataLoading", "UpdateMessage", "UpdateExtract",
// "UpdateDownload", "UpdateProgress", "UpdateFinish", "UpdateTimeout"): a text to show and a progress
// or state value.

#include <string>
#include <utility>

namespace hollin::update {

struct LoadingMessage {
    LoadingMessage() = default;
    LoadingMessage(std::string msg, float val) : message(std::move(msg)), value(val) {}

    std::string message;
    float value = 0;
};

}  // namespace hollin::update
