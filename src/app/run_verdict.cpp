#include "app/run_verdict.h"

#include <string>

#include <fmt/format.h>

#include "app/log_output.h"
#include "engine/base/run_failures.h"

namespace hollin::app {

namespace {
using Kind = engine::RunFailures::Kind;

/// The first line of the first failure of a kind.
std::string FirstLine(Kind kind) {
    std::string first = engine::RunFailures::First(kind);
    if (const std::size_t line_end = first.find('\n'); line_end != std::string::npos) first.resize(line_end);
    return first;
}

/// "N script errors during the run; the first: ..." ("1 script error ..."); empty without any.
std::string ScriptSummary() {
    const int count = engine::RunFailures::Count(Kind::Script);
    if (count == 0) return {};
    return fmt::format("{} script error{} during the run; the first: {}", count, count == 1 ? "" : "s",
                       FirstLine(Kind::Script));
}

/// "the run failed: 2 content errors (the first: ...)"; empty without any.
std::string ContentSummary() {
    const int count = engine::RunFailures::Count(Kind::Content);
    if (count == 0) return {};
    return fmt::format("the run failed: {} content error{} (the first: {})", count, count == 1 ? "" : "s",
                       FirstLine(Kind::Content));
}
}  // namespace

int ApplyRunVerdict(int status) {
    if (!engine::RunFailures::Any()) return status;
    for (const std::string& line : {ScriptSummary(), ContentSummary()})
        if (!line.empty()) LogOutput::Message(line);
    return status == 0 ? 1 : status;
}

}  // namespace hollin::app
