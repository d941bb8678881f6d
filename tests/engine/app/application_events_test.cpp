// The application's events reach their listeners on the main thread at the next delivery: log lines from
// any thread in the order written and within a bound, low-memory warnings once per raise, and the
// advertising identifier's answer; listeners may log and remove listeners while being told.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/app/application_events.h"
#include "engine/base/log.h"
#include "support/process_reset.h"

namespace hollin::engine {
namespace {

// The events are static, so listeners outlive the test that added them. Some tests leave theirs
// registered with references to local variables; the reset in TearDown drops those before a later
// delivery could call them.
class ApplicationEventsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        hollin::testing::ResetProcessState();
        Log::SetSink([](LogLevel, std::string_view) {});  // keep the test's output clean
    }
    void TearDown() override {
        Log::SetSink({});
        hollin::testing::ResetProcessState();
    }
};

TEST_F(ApplicationEventsTest, LogLinesFromAnyThreadArriveInOrderAtTheNextDelivery) {
    Log::Info("before any listener");  // not queued: nobody was listening
    std::vector<std::string> heard;
    const int id = ApplicationEvents::AddLogListener([&](LogLevel level, const std::string& text) {
        // The level is written as its number: 0 for Info, 1 for Warning and 2 for Error.
        heard.push_back(std::to_string(static_cast<int>(level)) + " " + text);
        // If such lines were queued, every delivery would produce new ones for the next and the
        // queue would never run dry.
        Log::Warning("the listener's own line");  // written while being told: not told again
    });
    Log::Error("main first");
    // The join ends the worker before the next line is written, which fixes the order across the
    // two threads.
    std::thread([] { Log::Warning("from a worker"); }).join();
    Log::Info("main last");
    EXPECT_TRUE(heard.empty()) << "lines wait for the delivery";
    ApplicationEvents::Deliver();
    EXPECT_EQ(heard, (std::vector<std::string>{"2 main first", "1 from a worker", "0 main last"}));
    // Three lines were heard, so the listener wrote three warnings of its own; a second delivery
    // would bring them out if they had been queued.
    ApplicationEvents::Deliver();
    EXPECT_EQ(heard.size(), 3u) << "the listener's own lines were queued";

    ApplicationEvents::RemoveLogListener(id);
    Log::Info("after the last listener");
    const int again =
        ApplicationEvents::AddLogListener([&](LogLevel, const std::string& text) { heard.push_back(text); });
    ApplicationEvents::Deliver();
    EXPECT_EQ(heard.size(), 3u) << "lines written while nobody listened are not kept";
    ApplicationEvents::RemoveLogListener(again);
}

TEST_F(ApplicationEventsTest, AFloodIsBoundedAndTheDroppedLinesAreCounted) {
    std::vector<std::string> heard;
    ApplicationEvents::AddLogListener([&](LogLevel, const std::string& text) { heard.push_back(text); });
    const std::size_t limit = ApplicationEvents::kMaxQueuedLogLines;
    for (std::size_t i = 0; i < limit + 500; ++i) Log::Info("line " + std::to_string(i));
    ApplicationEvents::Deliver();
    // The oldest lines are kept. Of limit + 500 written, the first limit arrive, the last 500 are
    // only counted, and one extra line at the end reports that number.
    ASSERT_EQ(heard.size(), limit + 1);
    EXPECT_EQ(heard[limit - 1], "line " + std::to_string(limit - 1));
    EXPECT_NE(heard.back().find("500 log lines were not passed"), std::string::npos) << heard.back();
}

TEST_F(ApplicationEventsTest, ListenersMayRemoveThemselvesAndOthersWhileBeingTold) {
    std::vector<std::string> told;
    // Both ids are declared ahead of the listeners because the first lambda captures them by
    // reference. second is still 0 when that lambda is made and has its real value by the time of
    // the delivery.
    int first = 0, second = 0;
    first = ApplicationEvents::AddLowMemoryListener([&] {
        told.push_back("first");
        ApplicationEvents::RemoveLowMemoryListener(first);
        ApplicationEvents::RemoveLowMemoryListener(second);
    });
    second = ApplicationEvents::AddLowMemoryListener([&] { told.push_back("second"); });
    ApplicationEvents::AddLowMemoryListener([&] { told.push_back("third"); });
    ApplicationEvents::RaiseLowMemory();
    ApplicationEvents::RaiseLowMemory();
    ApplicationEvents::Deliver();
    // The two raises are not merged. In the first round "first" removes itself and "second", so
    // "second" is skipped although its turn was still to come, and "third" is told; in the second
    // round only "third" is left.
    EXPECT_EQ(told, (std::vector<std::string>{"first", "third", "third"}));

    int removing = 0;
    removing = ApplicationEvents::AddLogListener([&](LogLevel, const std::string& text) {
        told.push_back(text);
        ApplicationEvents::RemoveLogListener(removing);
    });
    Log::Info("one");
    Log::Info("two");
    // Both lines are in the same delivery. The listener removes itself while hearing "one", and
    // the removal already holds for "two".
    ApplicationEvents::Deliver();
    EXPECT_EQ(told.back(), "one") << "a listener that removed itself hears nothing more";
}

TEST_F(ApplicationEventsTest, TheAdvertisingIdentifierIsAnsweredOnceAsATrackingLimitedDevice) {
    int answers = 0;
    std::string answer;
    EXPECT_TRUE(ApplicationEvents::RequestAdvertisingIdentifier(
        [&](const std::string& id, bool tracking, const std::string& error) {
            ++answers;
            answer = "[" + id + "] " + (tracking ? "on" : "off") + " [" + error + "]";
        }));
    // The request returns before it is answered; the callback waits for Deliver, as the other
    // events do.
    EXPECT_EQ(answers, 0);
    ApplicationEvents::Deliver();
    ApplicationEvents::Deliver();
    // The callback is used up by the first delivery, so the second one does not repeat the answer.
    EXPECT_EQ(answers, 1);
    // No identifier, tracking off and no error text: a limited device counts as an answer, not as
    // a failure.
    EXPECT_EQ(answer, "[] off []");
}

}  // namespace
}  // namespace hollin::engine
