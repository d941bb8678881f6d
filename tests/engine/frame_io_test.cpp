// Unthrottled frames and I/O in flight: a request sent in one frame is seen in the next however
// slow the answer, a stalled answer holds frames only for the hold limit, the web worker never
// sleeps on transfers that could run, and handlers that asked for it run between frames.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

#include "engine/app/application.h"
#include "engine/base/log.h"
#include "engine/base/pending_io.h"
#include "engine/engine_fixture.h"
#include "engine/frame_loop.h"
#include "engine/scene/task.h"
#include "engine/web/web_client.h"
#include "engine/web/web_request.h"
#include "engine/web/web_test_server.h"

namespace hollin::engine {
namespace {

using namespace std::chrono_literals;
using test_support::TestServer;

class FrameIoTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        WebClient::SetMaxHostConnections(4);  // the test server's thread pool is small
        // Answers after a delay far longer than an unthrottled frame on any build.
        server_.http().Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(40ms);
            res.set_content("slow", "text/plain");
        });
        server_.http().Get("/fast", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(mu_);
                client_ports_.insert(req.remote_port);
            }
            res.set_content("fast", "text/plain");
        });
        // Answers only once the test lets it.
        server_.http().Get("/held", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mu_);
            cv_.wait_for(lock, 20s, [this] { return released_; });
            res.set_content("late", "text/plain");
        });
        server_.Start();
    }
    void TearDown() override {
        Release();
        WebClient::Shutdown();
        server_.Stop();
        WebClient::SetMaxHostConnections(0);
        EngineTest::TearDown();
    }
    void Release() {
        {
            std::lock_guard lock(mu_);
            released_ = true;
        }
        cv_.notify_all();
    }
    static void Frame() { FrameLoop::RunSettledFrame(1.0f / 60); }

    TestServer server_;
    std::mutex mu_;
    std::condition_variable cv_;
    bool released_ = false;
    std::set<int> client_ports_;  // one per connection the client opened; guarded by mu_
};

TEST_F(FrameIoTest, ARequestSentInOneFrameIsSeenInTheNext) {
    for (const char* path : {"/slow", "/fast"}) {
        Frame();
        Ref<WebRequest> r = WebRequest::Get(server_.Url(path));
        int64_t done_in_frame = 0;
        r->Send([&](WebRequest&) { done_in_frame = Time::frameCount(); });
        const int64_t sent_in_frame = Time::frameCount();
        Frame();
        EXPECT_TRUE(r->isDone()) << path;
        EXPECT_EQ(done_in_frame, sent_in_frame + 1) << path;
        EXPECT_EQ(r->text(), std::string(path + 1)) << path;
    }
}

TEST_F(FrameIoTest, ATaskAwaitingARequestResumesTheFrameAfter) {
    Ref<WebRequest> r = WebRequest::Get(server_.Url("/slow"));
    int64_t resumed_in = 0;
    auto body = [&]() -> Task {
        r->Send();
        const Until done{[&] { return r->isDone(); }};
        co_await done;
        resumed_in = Time::frameCount();
    };
    Frame();
    const int64_t started_in = Time::frameCount();
    Task task = body();
    Frame();
    EXPECT_EQ(resumed_in, started_in + 1);
}

TEST_F(FrameIoTest, AStalledRequestHoldsFramesOnlyForTheHoldLimit) {
    PendingIo::SetHoldLimit(150ms);
    LogCapture log;
    Ref<WebRequest> r = WebRequest::Get(server_.Url("/held"));
    r->Send();
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_FALSE(r->isDone());  // frames went on without it
    int warnings = 0;
    for (const auto& line : log.Lines())
        if (line.level == LogLevel::Warning && line.text.find(server_.Url("/held")) != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1);  // it stopped holding after the first wait
    Release();
    ASSERT_TRUE(WebClient::WaitUntil([&] { return r->isDone(); }, 20s));
    EXPECT_EQ(r->text(), "late");
}

TEST_F(FrameIoTest, HandlersThatAskForItRunBetweenFramesAndWhatTheySendHoldsTheNextFrame) {
    // A chain of requests, each sent by the handler of the one before, as a download queue refills
    // its slots: all of it between two frames, while an ordinary handler waits for the frame.
    Frame();
    const int64_t frame = Time::frameCount();
    int64_t ordinary_ran_in = -1;
    Ref<WebRequest> ordinary = WebRequest::Get(server_.Url("/fast"));
    ordinary->Send([&](WebRequest&) { ordinary_ran_in = Time::frameCount(); });
    std::vector<Ref<WebRequest>> chain;
    std::vector<int64_t> ran_in;
    std::function<void()> next = [&] {
        chain.push_back(WebRequest::Get(server_.Url("/fast")));
        chain.back()->Send(
            [&](WebRequest&) {
                ran_in.push_back(Time::frameCount());
                if (chain.size() < 3) next();
            },
            WebRequest::HandlerTiming::AsSoonAsDone);
    };
    next();
    // What the frame loop does before a frame: the wait for I/O, pumping between frames.
    PendingIo::WaitForHolders(&WebClient::PumpBetweenFrames);
    EXPECT_EQ(ordinary_ran_in, -1) << "an ordinary handler waits for the frame";
    ASSERT_FALSE(ran_in.empty());
    for (const int64_t f : ran_in) EXPECT_EQ(f, frame) << "ran before the next frame";
    Frame();
    EXPECT_EQ(ordinary_ran_in, frame + 1);
    // A request a handler sent between frames is held for like any other: seen by the frame after.
    Frame();
    ASSERT_EQ(chain.size(), 3u);
    for (const auto& r : chain) {
        EXPECT_TRUE(r->isDone());
        EXPECT_EQ(r->text(), "fast");
    }
}

TEST_F(FrameIoTest, ARunEndingAtItsLimitWithRequestsInFlightSaysSo) {
    PendingIo::SetHoldLimit(50ms);
    LogCapture log;
    Ref<WebRequest> r = WebRequest::Get(server_.Url("/held"));
    r->Send();
    LoopOptions options;
    options.fps = 0;
    options.max_frames = 3;
    EXPECT_EQ(FrameLoop::Run(options), 0);
    EXPECT_TRUE(log.Contains("the run ended after 3 frames with 1 request(s) still in flight: " +
                             server_.Url("/held")));
}

TEST_F(FrameIoTest, TransfersQueuedBehindTheHostCapNeverWaitForTheWorkerToWake) {
    constexpr int kRequests = 2000;
    std::vector<Ref<WebRequest>> requests;
    requests.reserve(kRequests);
    for (int i = 0; i < kRequests; ++i) {
        requests.push_back(WebRequest::Get(server_.Url("/fast")));
        requests.back()->Send();
    }
    ASSERT_TRUE(WebClient::WaitAll(120s));
    for (const auto& r : requests) ASSERT_EQ(r->text(), "fast") << r->error();
    // The worker never slept while a transfer could run, and the connections were reused rather
    // than reopened in bursts (which stall in the server's listen backlog).
    EXPECT_EQ(WebClient::UnwokenSleeps(), 0u);
    std::lock_guard lock(mu_);
    EXPECT_LE(client_ports_.size(), 8u);
}

}  // namespace
}  // namespace hollin::engine
