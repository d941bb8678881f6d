#include "app/run_verdict.h"

#include <string>

#include <fmt/format.h>

#include "app/log_output.h"
#include "engine/base/run_failures.h"

namespace hollin::app {

namespace {
using Kind = engine::RunFailures::Kind;

/// "2 content errors (the first: ...)"; empty for a kind without failures.
std::string Summary(Kind kind, const char* what) {
    const int count = engine::RunFailures::Count(kind);
    if (count == 0) return {};
    std::string first = engine::RunFailures::First(kind);
    if (const std::size_t line_end = first.find('\n'); line_end != std::string::npos) first.resize(line_end);
    return fmt::format("{} {}{} (the first: {})", count, what, count == 1 ? "" : "s", first);
}
}  // namespace

int ApplyRunVerdict(int status) {
    if (!engine::RunFailures::Any()) return status;
    std::string line;
    for (const std::string& part :
         {Summary(Kind::Script, "script error"), Summary(Kind::Content, "content error")})
        if (!part.empty()) line += (line.empty() ? "" : "; ") + part;
    LogOutput::Message("the run failed: " + line);
    return status == 0 ? 1 : status;
}

}  // namespace hollin::app
