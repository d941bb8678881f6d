/*
 * Checks the wrapper around the host's main loop: a normal return value passes through, while an
 * exception is caught, reported as a host crash and turned into kHostErrorExitStatus.
 */
#include "platform/host_errors.h"

#include <gmock/gmock.h>

#include <stdexcept>

#include "platform_fixture.h"

namespace hollin::platform {
namespace {

using HostErrorsTest = testing::PlatformTest;
using ::testing::HasSubstr;

TEST_F(HostErrorsTest, AnExceptionThatEscapesTheLoopIsReportedAsAHostErrorAndFailsTheRun) {
    CrashReporter reporter(dir_);
    ASSERT_TRUE(reporter.Init("0a1b2c3d4e"));
    reporter.EnableHandler();

    EXPECT_EQ(RunReportingHostErrors(reporter, [] { return 7; }), 7)
        << "a run that ends normally keeps its status";
    ::testing::internal::CaptureStderr();
    // The lambda needs its explicit int return type: with only a throw in its body, void would be
    // deduced.
    const int status =
        RunReportingHostErrors(reporter, []() -> int { throw std::logic_error("the world broke"); });
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, kHostErrorExitStatus);
    EXPECT_NE(status, 0);
    EXPECT_THAT(err, HasSubstr("hollin: host error: the world broke"));
    // An int has no what(), so the record carries a fixed message instead.
    EXPECT_EQ(RunReportingHostErrors(reporter, []() -> int { throw 42; }), kHostErrorExitStatus);

    const auto records = ReadLines(reporter.File());
    // The run that returned 7 added no record.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["kind"], "host");
    EXPECT_EQ(records[0]["message"], "the world broke");
    EXPECT_EQ(records[1]["message"], "an exception that is not a std::exception");
}

}  // namespace
}  // namespace hollin::platform
