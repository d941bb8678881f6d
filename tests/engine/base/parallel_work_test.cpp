// Work on worker threads: every index once, the first failure rethrown after all have run; file
// digests waited for one by one, failures rethrown for their file, and an owner that stops early.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/parallel_work.h"

namespace hollin::engine {
namespace {

TEST(ParallelWorkTest, EveryIndexRunsOnceAndTheFirstFailureIsRethrownAfterAll) {
    for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{1000}}) {
        std::vector<std::atomic<int>> runs(count);
        ParallelFor(count, [&](std::size_t i) { ++runs[i]; });
        for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(runs[i], 1) << i;
    }
    std::atomic<int> ran{0};
    try {
        ParallelFor(100, [&](std::size_t i) {
            ++ran;
            if (i == 40 || i == 70) throw std::runtime_error("failed at " + std::to_string(i));
        });
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "failed at 40");
    }
    EXPECT_EQ(ran, 100);
}

TEST(ParallelWorkTest, FileDigestsAreTheDigestsOfTheirFilesAndFailuresStayWithTheirFile) {
    std::vector<std::filesystem::path> files;
    for (int i = 0; i < 500; ++i) files.emplace_back("f" + std::to_string(i));
    FileDigests digests(files, [](const std::filesystem::path& f) {
        if (f == "f7") throw std::runtime_error("cannot read f7");
        return "digest of " + f.string();
    });
    ASSERT_EQ(digests.size(), 500u);
    // Asked in another order than they are hashed.
    for (int i = 499; i >= 0; --i) {
        if (i == 7) continue;
        ASSERT_EQ(digests.Get(static_cast<std::size_t>(i)), "digest of f" + std::to_string(i));
    }
    EXPECT_THROW(digests.Get(7), std::runtime_error);
    EXPECT_THROW(digests.Get(500), std::out_of_range);
}

TEST(ParallelWorkTest, AnOwnerThatGoesEarlyStopsTheWorkers) {
    std::atomic<int> hashed{0};
    {
        std::vector<std::filesystem::path> files(100000, "f");
        FileDigests digests(std::move(files), [&](const std::filesystem::path&) {
            ++hashed;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));  // a file's worth of work
            return std::string("d");
        });
        EXPECT_EQ(digests.Get(0), "d");
    }
    const int at_stop = hashed;
    EXPECT_LT(at_stop, 100000) << "the workers went on to the end";
    EXPECT_EQ(hashed, at_stop) << "a worker ran after the owner went";
}

}  // namespace
}  // namespace hollin::engine
