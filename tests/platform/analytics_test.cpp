/*
 * Runs the analytics service on a fresh temporary folder and reads back the JSON lines it
 * appended. Start checks the id and writes a session_start record; until it has succeeded, OnEvent
 * records nothing and returns false. Later events carry a name, a time and their fields. What the
 * service refuses or cannot write shows in its return value and as a warning in the captured log,
 * not as an exception.
 */
#include "platform/analytics.h"

#include "platform_fixture.h"

namespace hollin::platform {
namespace {

using AnalyticsTest = testing::PlatformTest;

constexpr const char* kGoodId = "0123456789ABCDEF0123456789ABCDEF";

TEST_F(AnalyticsTest, SessionStartIsOneJsonLineWithIdChannelAndTime) {
    Analytics analytics(dir_);
    EXPECT_FALSE(analytics.Started());
    // The channel is copied as given, quotes and line breaks included, and still takes one line.
    ASSERT_TRUE(analytics.Start(kGoodId, "store \"a\"\nb"));
    EXPECT_TRUE(analytics.Started());
    EXPECT_EQ(analytics.File(), dir_ / "analytics.jsonl");

    const auto records = ReadLines(analytics.File());
    // ReadLines splits at raw line breaks, so a channel written without escaping would give a
    // second record and a parse failure here.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["event"], "session_start");
    EXPECT_EQ(records[0]["app_id"], kGoodId);
    EXPECT_EQ(records[0]["channel"], "store \"a\"\nb");
    EXPECT_TRUE(IsUtcStamp(records[0]["time"])) << records[0]["time"];
}

TEST_F(AnalyticsTest, IdOfTheWrongFormIsRefusedWithoutEchoingIt) {
    // Each entry breaks one part of the form: the case of the letters, the length, or the set of
    // characters allowed.
    for (const std::string bad : {
             "",
             "0123456789abcdef0123456789ABCDEF",   // lower-case letters
             "0123456789ABCDEF0123456789ABCDE",    // 31 characters
             "0123456789ABCDEF0123456789ABCDEF0",  // 33 characters
             "0123456789ABCDEF0123456789ABCDEG",   // not hexadecimal
             "0123456789ABCDEF 123456789ABCDEF",
         }) {
        SCOPED_TRACE(bad);
        // The fixture's capture lasts for the whole test, so without this a warning from an
        // earlier id would satisfy the check below.
        log_.Clear();
        Analytics analytics(dir_);
        EXPECT_FALSE(analytics.Start(bad, "channel"));
        EXPECT_FALSE(analytics.Started());
        EXPECT_TRUE(LoggedWarning("analytics: the application id is not 32 upper-case hexadecimal"));
        // Searching for an empty string succeeds at position 0 of any line, so the echo check
        // would fail for that id whatever was logged.
        if (!bad.empty()) {
            for (const auto& line : log_.Lines()) EXPECT_EQ(line.text.find(bad), std::string::npos);
        }
        // Nothing is recorded, later events included.
        EXPECT_FALSE(analytics.OnEvent("login"));
        // The file is not even created, so the id is checked before anything is opened for
        // writing.
        EXPECT_FALSE(std::filesystem::exists(analytics.File()));
    }
}

TEST_F(AnalyticsTest, EventsFollowTheSessionAndEachBootOpensANewOne) {
    Analytics analytics(dir_);
    // There is no session yet, so this event is dropped, not kept for later: it is missing from
    // the five records counted below.
    EXPECT_FALSE(analytics.OnEvent("before"));
    ASSERT_TRUE(analytics.Start(kGoodId, "one"));
    ASSERT_TRUE(analytics.OnEvent("purchase", {{"item", "sword"}, {"price", 3}}));
    ASSERT_TRUE(analytics.OnEvent("plain"));
    // A refused restart leaves the open session as it was.
    EXPECT_FALSE(analytics.Start("bad", "two"));
    EXPECT_TRUE(analytics.Started());
    ASSERT_TRUE(analytics.Start(kGoodId, "three"));

    // A second service on the same folder appends rather than replaces.
    Analytics later(dir_);
    ASSERT_TRUE(later.Start(kGoodId, "four"));

    const auto records = ReadLines(analytics.File());
    // Three accepted starts on the first service and the second, plus two events, make five. The
    // early event and the refused start "two" add nothing.
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0]["channel"], "one");
    EXPECT_EQ(records[1]["event"], "purchase");
    EXPECT_EQ(records[1]["fields"], nlohmann::json({{"item", "sword"}, {"price", 3}}));
    EXPECT_TRUE(IsUtcStamp(records[1]["time"]));
    EXPECT_EQ(records[2]["event"], "plain");
    // An event sent without fields still has the key, holding an empty object, so a reader need
    // not test for it.
    EXPECT_EQ(records[2]["fields"], nlohmann::json::object());
    EXPECT_EQ(records[3]["channel"], "three");
    EXPECT_EQ(records[4]["channel"], "four");
}

TEST_F(AnalyticsTest, BadTextAndAnUnwritableFolderDoNotThrow) {
    Analytics analytics(dir_);
    // Bytes that are not UTF-8 are replaced so that the line stays valid JSON.
    ASSERT_TRUE(analytics.Start(kGoodId, std::string("a\xff\xfe"
                                                     "b")));
    const auto records = ReadLines(analytics.File());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["channel"],
              "a\xEF\xBF\xBD\xEF\xBF\xBD"
              "b");

    // The missing folders are not created. Start has to write its record to succeed, so the failed
    // append also leaves the session closed.
    Analytics nowhere(dir_ / "missing" / "folder");
    EXPECT_FALSE(nowhere.Start(kGoodId, "channel"));
    EXPECT_FALSE(nowhere.Started());
    EXPECT_TRUE(LoggedWarning("cannot append to"));
}

}  // namespace
}  // namespace hollin::platform
