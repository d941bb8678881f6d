// The dispatch's batches of the network event queue: a frame's share taken under one lock, their cost
// counted until the batch settles, the records not handed out put back in front in order, and a batch
// out across a Clear dropped with the queue.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "net/net_fixture.h"
#include "net/network_events.h"
#include "net/network_limits.h"
#include "net/protocal.h"

namespace hollin::net::testing {
namespace {

using Batch = NetworkEvents::Batch;
constexpr std::size_t kOverhead = NetworkLimits::kRecordOverhead;

class NetworkEventsTest : public NetTest {
  protected:
    /// Queues messages with these bodies, in order.
    static void Queue(const std::vector<std::string>& bodies) {
        for (const std::string& b : bodies) NetworkEvents::Add(Protocal::Message, Bytes(b));
    }
    /// The bodies a batch hands out, in order.
    static std::vector<std::string> HandOutAll(Batch& batch) {
        std::vector<std::string> out;
        std::size_t cost = 0;
        while (NetworkEvent* e = batch.Next(cost)) out.emplace_back(e->data->begin(), e->data->end());
        return out;
    }
    /// What is left on the queue, taken one by one.
    static std::vector<std::string> Drain() {
        std::vector<std::string> out;
        while (auto e = NetworkEvents::Take()) out.emplace_back(e->data->begin(), e->data->end());
        return out;
    }
};

TEST_F(NetworkEventsTest, ABatchTakesAFramesShare) {
    struct Case {
        const char* what;
        std::size_t most, most_cost, taken_before, cost_before;
        std::vector<std::string> taken;
    };
    const std::size_t one = 1 + kOverhead;  // the cost of a one-byte body
    const std::vector<Case> cases = {
        {"every record within the count", 10, 1'000'000, 0, 0, {"a", "b", "c", "d"}},
        {"at most the count", 2, 1'000'000, 0, 0, {"a", "b"}},
        {"the count includes the earlier batches", 3, 1'000'000, 2, 2 * one, {"a"}},
        {"past the first, only while the cost is below the bound", 10, 2 * one, 0, 0, {"a", "b"}},
        {"the first of the frame whatever its cost", 10, 1, 0, 0, {"a"}},
        {"nothing once an earlier batch used the bytes", 10, one, 1, one, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NetworkEvents::Clear();
        Queue({"a", "b", "c", "d"});
        Batch batch(c.most, c.most_cost, c.taken_before, c.cost_before);
        EXPECT_EQ(HandOutAll(batch), c.taken);
        batch.Settle();
        EXPECT_EQ(NetworkEvents::Count(), 4 - c.taken.size());
        EXPECT_EQ(NetworkEvents::QueuedBytes(), (4 - c.taken.size()) * one);
    }
}

TEST_F(NetworkEventsTest, RecordsStayCountedUntilTheBatchSettlesAndTheRestGoBackInFront) {
    Queue({"a", "bb", "ccc"});
    {
        Batch batch(10, 1'000'000, 0, 0);
        NetworkEvents::Add(Protocal::Message, Bytes("late"));
        std::size_t cost = 0;
        ASSERT_NE(batch.Next(cost), nullptr);
        EXPECT_EQ(cost, 1 + kOverhead);
        // The bounds see the whole batch as queued while it is dispatched.
        EXPECT_EQ(NetworkEvents::QueuedBytes(), 10 + 4 * kOverhead);
        batch.Settle();
    }
    EXPECT_EQ(NetworkEvents::QueuedBytes(), 9 + 3 * kOverhead);
    EXPECT_EQ(Drain(), (std::vector<std::string>{"bb", "ccc", "late"}));

    // A batch left by an exception puts its rest back too.
    Queue({"x", "y"});
    try {
        Batch batch(10, 1'000'000, 0, 0);
        std::size_t cost = 0;
        batch.Next(cost);
        throw std::runtime_error("the dispatch failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(Drain(), std::vector<std::string>{"y"});
    EXPECT_EQ(NetworkEvents::QueuedBytes(), 0u);
}

TEST_F(NetworkEventsTest, AWaiterHearsOfRoomWhenTheBatchSettles) {
    Queue({"aaaa", "bbbb"});
    int woken = 0;
    NetworkEvents::WhenAtMost(4 + kOverhead, [&] { ++woken; });
    Batch batch(10, 1'000'000, 0, 0);
    std::size_t cost = 0;
    batch.Next(cost);
    EXPECT_EQ(woken, 0) << "the records are still counted";
    batch.Settle();
    EXPECT_EQ(woken, 1);

    // A batch left by an exception wakes no one as it unwinds; the next settle does, of an empty batch too.
    NetworkEvents::Clear();
    Queue({"cccc"});
    NetworkEvents::WhenAtMost(0, [&] { ++woken; });
    {
        Batch unwound(10, 1'000'000, 0, 0);
        std::size_t c = 0;
        unwound.Next(c);
    }
    EXPECT_EQ(woken, 1);
    Batch empty(10, 1'000'000, 0, 0);
    EXPECT_TRUE(empty.empty());
    empty.Settle();
    EXPECT_EQ(woken, 2);
}

TEST_F(NetworkEventsTest, ABatchOutAcrossAClearIsDropped) {
    Queue({"a", "b", "c"});
    {
        Batch batch(10, 1'000'000, 0, 0);
        std::size_t cost = 0;
        batch.Next(cost);
        NetworkEvents::Clear();
        Queue({"new"});
        batch.Settle();
    }
    EXPECT_EQ(NetworkEvents::QueuedBytes(), 3 + kOverhead)
        << "the cleared records' costs are not taken again";
    EXPECT_EQ(Drain(), std::vector<std::string>{"new"});
}

}  // namespace
}  // namespace hollin::net::testing
