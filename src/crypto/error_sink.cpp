/*
 * Keeps one replaceable destination for error lines behind a mutex. Reporting picks up the current
 * sink under the lock and calls it afterwards, and a null sink selects standard error.
 */
#include "crypto/error_sink.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "engine/base/process_local.h"

namespace hollin::crypto {
namespace {

void WriteToStderr(std::string_view line) {
    std::string text(line);
    // The newline joins the text before the single fwrite, so another thread's line cannot land
    // between them.
    text.push_back('\n');
    std::fwrite(text.data(), 1, text.size(), stderr);
}

struct SinkSlot {
    std::mutex mutex;
    std::shared_ptr<const ErrorSink> sink;
};

SinkSlot& Slot() {
    static engine::ProcessLocal<SinkSlot> slot{engine::ProcessState::Stage::Host, [](SinkSlot& s) {
                                                   std::lock_guard lock(s.mutex);
                                                   s.sink = nullptr;
                                               }};
    return *slot;
}

}  // namespace

void SetErrorSink(ErrorSink sink) {
    // An empty function becomes a null pointer, the state ReportError tests for.
    auto next = sink ? std::make_shared<const ErrorSink>(std::move(sink)) : nullptr;
    SinkSlot& slot = Slot();
    std::lock_guard lock(slot.mutex);
    slot.sink = std::move(next);
}

void ReportError(std::string_view line) {
    std::shared_ptr<const ErrorSink> sink;
    {
        SinkSlot& slot = Slot();
        std::lock_guard lock(slot.mutex);
        // The copied pointer shares ownership, so the function outlives a concurrent SetErrorSink.
        sink = slot.sink;
    }
    // Called outside the lock so that a sink may itself replace the sink.
    if (sink) {
        (*sink)(line);
    } else {
        WriteToStderr(line);
    }
}

}  // namespace hollin::crypto
