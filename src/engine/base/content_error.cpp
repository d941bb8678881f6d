/*
 * Logs the text before recording it as a content failure, which may consume it.
 */
#include "engine/base/content_error.h"

#include "engine/base/log.h"
#include "engine/base/run_failures.h"

namespace hollin::engine {

void ReportContentError(std::string text) {
    Log::Error(text);
    RunFailures::Record(RunFailures::Kind::Content, std::move(text));
}

}  // namespace hollin::engine
