/*
 * Checks the two conditions a crash reporter needs before it writes: an accepted id from Init and
 * a call to EnableHandler. Active is true once both hold, and Report then appends one JSON line to
 * a file in the given folder. When a condition is missing or the file cannot be written, Report
 * returns false and does not throw.
 */
#include "platform/crash_reporter.h"

#include "platform_fixture.h"

namespace hollin::platform {
namespace {

using CrashReporterTest = testing::PlatformTest;

constexpr const char* kGoodId = "0a1b2c3d4e";

TEST_F(CrashReporterTest, ReportsOnlyOnceInitialisedAndEnabledInEitherOrder) {
    {
        // Init comes first here and EnableHandler first in the next block. Each block has its own
        // reporter, so neither inherits the other's state.
        CrashReporter reporter(dir_);
        EXPECT_FALSE(reporter.Report(CrashKind::Script, "nobody", ""));
        ASSERT_TRUE(reporter.Init(kGoodId));
        EXPECT_FALSE(reporter.Active());
        EXPECT_FALSE(reporter.Report(CrashKind::Script, "not enabled", ""));
        reporter.EnableHandler();
        EXPECT_TRUE(reporter.Active());
    }
    {
        CrashReporter reporter(dir_);
        reporter.EnableHandler();
        EXPECT_FALSE(reporter.Active());
        EXPECT_FALSE(reporter.Report(CrashKind::Host, "not initialised", ""));
        ASSERT_TRUE(reporter.Init(kGoodId));
        EXPECT_TRUE(reporter.Active());
    }
    // Covers both blocks: the refused reports left no file behind, and neither did Init or
    // EnableHandler.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "crash_reports.jsonl"));
}

TEST_F(CrashReporterTest, EachReportIsOneJsonLine) {
    CrashReporter reporter(dir_);
    ASSERT_TRUE(reporter.Init(kGoodId));
    reporter.EnableHandler();
    ASSERT_TRUE(reporter.Report(CrashKind::Script, "Main.lua:3: attempt to call a nil value",
                                "stack traceback:\n\tMain.lua:3: in function 'Main'"));
    ASSERT_TRUE(reporter.Report(CrashKind::Host, "cannot open \"x\"", ""));
    // Bytes that are not UTF-8 are replaced so that the line stays valid JSON.
    ASSERT_TRUE(reporter.Report(CrashKind::Script, std::string("bad \xc3"), ""));

    const auto records = ReadLines(reporter.File());
    // The traceback and the quoted message hold line breaks and quotes. Three records for three
    // reports show that these were escaped within their lines.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]["kind"], "script");
    EXPECT_EQ(records[0]["app_id"], kGoodId);
    EXPECT_EQ(records[0]["message"], "Main.lua:3: attempt to call a nil value");
    EXPECT_EQ(records[0]["traceback"], "stack traceback:\n\tMain.lua:3: in function 'Main'");
    EXPECT_TRUE(IsUtcStamp(records[0]["time"])) << records[0]["time"];
    EXPECT_EQ(records[1]["kind"], "host");
    EXPECT_EQ(records[1]["message"], "cannot open \"x\"");
    EXPECT_EQ(records[1]["traceback"], "");
    // The lone C3 opens a two-byte sequence that never ends, so it becomes a single U+FFFD.
    EXPECT_EQ(records[2]["message"], "bad \xEF\xBF\xBD");
}

TEST_F(CrashReporterTest, IdOfTheWrongFormIsRefusedAndLeavesTheReporterAsItWas) {
    CrashReporter reporter(dir_);
    // With the handler already enabled, the missing id is all that keeps Active false in the loop.
    reporter.EnableHandler();
    // After the empty id come upper-case letters, 9 characters, 11 characters, a letter beyond f,
    // and a dash.
    for (const std::string bad : {"", "0A1B2C3D4E", "0a1b2c3d4", "0a1b2c3d4e5", "0a1b2c3d4g", "0a1b2c3d-e"}) {
        SCOPED_TRACE(bad);
        log_.Clear();
        EXPECT_FALSE(reporter.Init(bad));
        EXPECT_FALSE(reporter.Active());
        EXPECT_TRUE(LoggedWarning("crash reporter: the application id is not 10 lower-case hexadecimal"));
        if (!bad.empty()) {
            for (const auto& line : log_.Lines()) EXPECT_EQ(line.text.find(bad), std::string::npos);
        }
    }
    ASSERT_TRUE(reporter.Init(kGoodId));
    // A refused id does not replace the accepted one: the next report is still written, under
    // kGoodId.
    EXPECT_FALSE(reporter.Init("bad"));
    ASSERT_TRUE(reporter.Report(CrashKind::Script, "still on", ""));
    // With no record, at(0) throws and fails the test, where [0] would read past the end.
    EXPECT_EQ(ReadLines(reporter.File()).at(0)["app_id"], kGoodId);

    CrashReporter nowhere(dir_ / "missing");
    // Unlike Analytics::Start, Init does not touch the file, so it succeeds in a missing folder
    // and the failure comes with the first Report.
    ASSERT_TRUE(nowhere.Init(kGoodId));
    nowhere.EnableHandler();
    EXPECT_FALSE(nowhere.Report(CrashKind::Host, "lost", ""));
    EXPECT_TRUE(LoggedWarning("cannot append to"));
}

}  // namespace
}  // namespace hollin::platform
