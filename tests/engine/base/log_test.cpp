// The log switch silences information only; warnings and errors always reach the sink.

#include "engine/base/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hollin::engine {
namespace {

// Collects what reaches the log's sink with the switch on and then off, and compares the texts in
// call order.
TEST(LogTest, TheSwitchSilencesInformationOnly) {
    std::vector<std::string> written;
    Log::SetSink([&](LogLevel, std::string_view text) { written.emplace_back(text); });
    const bool was_on = Log::Enabled();
    for (const bool on : {true, false}) {
        written.clear();
        Log::SetEnabled(on);
        Log::Info("info");
        Log::Warning("warning");
        Log::Error("error");
        const std::vector<std::string> expected = on ? std::vector<std::string>{"info", "warning", "error"}
                                                     : std::vector<std::string>{"warning", "error"};
        EXPECT_EQ(written, expected) << (on ? "log on" : "log off");
    }
    // The switch and sink outlive this test, so both are put back; the sink refers to the local
    // vector and must not remain after it is gone.
    Log::SetEnabled(was_on);
    Log::SetSink({});
}

}  // namespace
}  // namespace hollin::engine
