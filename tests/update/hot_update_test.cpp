// Hot update against a real patch server with faults on demand: the list's failures, nothing to do,
// staged files, progress texts, the cap on downloads, retries, verification failures, refused paths
// and the reboot into the new scripts.

#include "engine/base/pending_io.h"
#include "engine/scene/scene_object.h"
#include "engine/web/web_client.h"
#include "hot_update_fixture.h"

namespace hollin::update::testing {
namespace {

using devserver::ParsePatchFault;
using engine::LogCapture;

/// 120 files as installed and as changed on the server: more than the downloads in flight at once.
std::pair<Files, Files> ManyChangedFiles() {
    // The 120 files are more than twice the 51 slots the tests below expect, so once every slot is
    // taken 69 downloads are still queued. Each remote body carries its index, so it differs from
    // "old" and no file can count as current.
    Files installed, remote;
    for (int i = 0; i < 120; ++i) {
        const std::string path = "data/f" + std::to_string(i) + ".bin";
        installed.emplace_back(path, "old");
        remote.emplace_back(path, "new " + std::to_string(i));
    }
    return {installed, remote};
}

// One booted game and one server serve every case, so each turn first puts back what the previous
// one changed: the served list, the faults and the server address. The failing step differs
// (connecting, the HTTP status, the transfer, the parsing), but the script must see the same shape
// of call: false, a download_error text, progress 0.
TEST_F(HotUpdateTest, AListThatCannotBeFetchedOrUsedIsReportedAndChangesNothing) {
    BootGame();
    const Files installed = {{"a.bin", "installed a"}, {"b.bin", "installed b"}};
    Install(installed, 5);
    // A well-formed digest, so that the malformed lists below can be refused only for the field
    // each case names. Their readable version, 6, is above the installed 5, so such a list cannot
    // pass as an older remote set either.
    const std::string md5 = engine::Md5Hex("other");
    const struct {
        const char* label;
        std::string list;  // the served list; empty: none
        const char* fault;
        std::string message;  // the whole message, or its start when it ends with "*"
        bool no_server = false;
    } cases[] = {
        {"no server", "", nullptr, "download_error:Couldn't connect to server*", true},
        {"missing", "", nullptr, "download_error:HTTP/1.1 404 Not Found code:404"},
        {"a server error", ListOf({{"a.bin", "x"}}), "files.txt=503",
         "download_error:HTTP/1.1 503 Service Unavailable code:503"},
        {"cut off", ListOf({{"a.bin", "x"}}), "files.txt=reset",
         "download_error:Transferred a partial file*"},
        {"a version that is not a number", "a.bin|" + md5 + "|5|x6\n", nullptr,
         "download_error:files.txt line 1: the version of the list is not a number: \"x6\" code:200"},
        {"a size that is not a number", "a.bin|" + md5 + "|5|6\nb.bin|" + md5 + "|-\n", nullptr,
         "download_error:files.txt line 2: the size of b.bin is not a number: \"-\" code:200"},
        {"a version too large", "a.bin|" + md5 + "|5|99999999999999999999\n", nullptr,
         "download_error:files.txt line 1: the version of the list does not fit 64 bits*"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The list of the previous case must go first: in the cases with an empty list nothing is
        // written in its place, and the 404 comes from the file's absence.
        fs::remove(patch_ / "files.txt");
        if (!c.list.empty()) WriteFile(patch_ / "files.txt", c.list);
        // An empty set of faults replaces that of the previous case, which would otherwise still
        // apply to files.txt.
        server_->SetFaults(c.fault ? std::vector{ParsePatchFault(c.fault)}
                                   : std::vector<devserver::PatchFault>{});
        // Port 1 of this machine: nothing listens there.
        core::AppConst::PatchServer = c.no_server ? "http://127.0.0.1:1/" : server_->Url();
        // A snapshot of the whole directory, names and bytes, so that the comparison after the run
        // also catches a stray temporary, staged or journal file and not only a changed list.
        const auto before = DataDirectory();
        Recorder recorder;
        Game()->CheckUpdate(recorder.Callback());
        // Told once: five seconds of game time later there is still one call.
        Frames(300);
        const auto calls = recorder.Calls();
        // An assertion that stops the test, because calls[0] is read right below and would not
        // exist if the callback had stayed silent.
        ASSERT_EQ(calls.size(), 1u) << ::testing::PrintToString(calls);
        const std::string expected = "false|" + c.message;
        // A trailing "*" means that the rest of the text belongs to the transfer library and is
        // not pinned. The star is dropped and rfind with position 0 tests for a prefix; the
        // progress field behind the open part is then checked by its ending "|0".
        if (expected.back() == '*') {
            EXPECT_EQ(calls[0].rfind(expected.substr(0, expected.size() - 1), 0), 0u) << calls[0];
            EXPECT_TRUE(calls[0].ends_with("|0")) << calls[0];
        } else {
            EXPECT_EQ(calls[0], expected + "|0");
        }
        EXPECT_EQ(DataDirectory(), before);
        EXPECT_FALSE(Rebooted());
    }
    // Request counts add up over the cases, so one check after the loop covers them all: no
    // failure of the list let the update go on to a file.
    EXPECT_EQ(server_->Requests("a.bin"), 0u);
}

// Three reasons to do nothing, against an installed version 7: the remote set is older (6)
// although its digests differ, it is identical, or it is newer (9) with the same digests.
TEST_F(HotUpdateTest, NothingToUpdateEndsTheCheck) {
    BootGame();
    const Files installed = {{"a.bin", "installed a"}, {"lua/b.bin", "installed b"}};
    const struct {
        const char* label;
        Files remote;
        std::int64_t version;
    } cases[] = {
        {"an older remote set, whatever its digests", {{"a.bin", "older a"}, {"lua/b.bin", "older b"}}, 6},
        {"the same set", installed, 7},
        {"the same set, newer", installed, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Installed afresh in each turn, so that every case compares against version 7.
        Install(installed, 7);
        Publish(c.remote, c.version);
        const auto before = DataDirectory();
        Recorder recorder;
        Game()->CheckUpdate(recorder.Callback());
        Frames(5);
        // The whole sequence is compared, so a progress text between the two calls, or a second
        // ending, fails the test as well.
        EXPECT_EQ(recorder.Calls(), (std::vector<std::string>{"false|检查文件中...|1", "true|检查结束|1"}));
        // In the last case this also means that the installed list keeps version 7 although the
        // server offers 9: with equal digests the newer list is not written.
        EXPECT_EQ(DataDirectory(), before);
    }
    EXPECT_EQ(server_->Requests("a.bin") + server_->Requests("lua/b.bin"), 0u);
    EXPECT_FALSE(Rebooted());
}

TEST_F(HotUpdateTest, FilesAlreadyStagedAreInstalledWithoutBeingFetchedAgainOrAReboot) {
    BootGame();
    // The set covers three situations: a.bin is replaced, keep.bin has the same bytes in both
    // lists and needs nothing, and dir/b.bin is new, in a folder that is not installed yet.
    Install({{"a.bin", "old a"}, {"keep.bin", "kept"}});
    const Files remote = {{"a.bin", "new a"}, {"keep.bin", "kept"}, {"dir/b.bin", "new b"}};
    Publish(remote, 2);
    Stage({{"a.bin", "new a"}, {"dir/b.bin", "new b"}, {"unlisted.bin", "stray"}});
    Recorder recorder;
    // The wait ends at the first call that reports done. The two frames after it give a late
    // callback or a reboot the chance to show, which the checks on Last() and Rebooted() would
    // then see.
    ASSERT_TRUE(Update(recorder, [&] { return recorder.Last().starts_with("true|"); }));
    Frames(2);
    EXPECT_EQ(recorder.Last(), "true|更新文件中...|1");
    // For keep.bin the installed copy is enough, for the other two the staged copies, so nothing
    // but the list has to come from the server.
    EXPECT_EQ(server_->Requests("a.bin") + server_->Requests("dir/b.bin") + server_->Requests("keep.bin"),
              0u);
    ExpectInstalled(remote, 2);
    // The staged copy is used up by the install, and no install entry is left under _update to say
    // that an install is still under way.
    EXPECT_FALSE(fs::exists(data_ + "_temp/a.bin"));
    EXPECT_FALSE(fs::exists(data_ + "_update/install"));
    // A staged file the new list does not name stays where it is.
    EXPECT_EQ(ReadFile(data_ + "_temp/unlisted.bin"), "stray");
    EXPECT_FALSE(fs::exists(data_ + "unlisted.bin"));
    EXPECT_FALSE(Rebooted());
}

TEST_F(HotUpdateTest, ProgressIsInKilobytesUpToOneMegabyteAndNeverGoesBack) {
    // One file arrives at once, the other is refused once and retried 10 s later: meanwhile the
    // progress shows the first.
    const struct {
        // The first file has 524288 bytes, so the totals are 1048576 and 1048577, the two sides of
        // the limit. Exactly one megabyte is still shown as 1024.0K, and one byte more switches
        // both numbers to megabytes, rounded to one decimal: 0.5M of 1.0M.
        std::size_t second_size;
        const char* at_start;
        const char* meanwhile;
    } cases[] = {
        {524288, "downloading files:0.0K/1024.0K", "downloading files:512.0K/1024.0K"},
        {524289, "downloading files:0.0M/1.0M", "downloading files:0.5M/1.0M"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second_size);
        Restart();
        // Without an empty data directory the second case would find first.bin already installed
        // with the right bytes by the first case. Nothing would be downloaded for it and the
        // expected totals would be off.
        fs::remove_all(persistent_);
        BootGame();
        Install({{"first.bin", "old"}, {"second.bin", "old"}});
        const Files remote = {{"first.bin", std::string(524288, 'a')},
                              {"second.bin", std::string(c.second_size, 'b')}};
        Publish(remote, 2);
        server_->SetFaults({ParsePatchFault("second.bin=500,1")});
        Recorder recorder;
        ASSERT_TRUE(Update(recorder, [&] { return Rebooted(); }));
        const auto calls = recorder.Calls();
        ASSERT_GE(calls.size(), 3u);
        EXPECT_EQ(calls[0], "false|检查文件中...|1");
        EXPECT_EQ(calls[1], "false|" + std::string(c.at_start) + "|0");
        std::vector<std::string> messages;
        // The progress field is cut off at the last "|" and runs of equal texts become one, so
        // about 600 calls shrink to the distinct texts in order. A text that went back to an
        // earlier value would appear as a further entry and fail the comparison.
        for (std::size_t i = 1; i < calls.size(); ++i) {
            const std::string m = calls[i].substr(0, calls[i].rfind('|'));
            if (messages.empty() || messages.back() != m) messages.push_back(m);
        }
        EXPECT_EQ(messages, (std::vector<std::string>{std::string("false|") + c.at_start,
                                                      std::string("false|") + c.meanwhile}));
        // The last call still shows half: the run that completes the second file goes on to the
        // reboot without reporting the full size. The fraction is 524288/1048577 held in a 32-bit
        // float, 0.5 minus 2^-21, which the script prints with 14 digits as 0.49999952316284; in
        // double precision the last digits would differ.
        EXPECT_EQ(calls.back(), "false|" + std::string(c.meanwhile) + "|" +
                                    (c.second_size == 524288 ? "0.5" : "0.49999952316284"));
        // About ten seconds of frames waited for the retry, each reporting once.
        EXPECT_GE(calls.size(), 600u);
        // At 60 frames per second ten seconds are 600 frames; the remaining 20 leave room for the
        // start of the update and for the transfers themselves.
        EXPECT_LE(calls.size(), 620u);
        ASSERT_TRUE(FramesUntilRebooted());
        ExpectInstalled(remote, 2);
    }
}

// The number after the comma in a fault is how many requests it spoils, so the expected count is
// one more: "=500,2" fails twice and the third request succeeds. The times between requests are
// measured in game time, the clock the retry waits on.
TEST_F(HotUpdateTest, TransferErrorsAreRetriedAfterTenSecondsOfGameTimeUntilTheUpdateCompletes) {
    // A stalled transfer is given up after a second of silence, here.
    const struct {
        const char* fault;
        std::size_t requests;
    } cases[] = {{"=500,2", 3}, {"=reset,1", 2}, {"=stall,1", 2}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Each case gets its own file name, because the server's request counts run on through the
        // whole test. With a shared name the second case would start with the three requests of
        // the first already counted.
        const std::string failing = "a" + std::to_string(i) + ".bin";
        SCOPED_TRACE(failing + cases[i].fault);
        Restart();
        HotUpdateSettings::stall_seconds.Set(1);
        fs::remove_all(persistent_);
        BootGame();
        Install({{failing, "old a"}, {"b.bin", "old b"}});
        const Files remote = {{failing, std::string(40000, 'A')}, {"b.bin", "new b"}};
        Publish(remote, 3);
        server_->SetFaults({ParsePatchFault(failing + cases[i].fault)});
        LogCapture log;
        std::vector<double> asked_at;  // the game time of each request of the failing file
        Recorder recorder;
        // The second function runs with every frame and stamps each request that is new since the
        // last look. A stamp is therefore the time of the frame that first saw the request, late
        // by a frame or so at most.
        ASSERT_TRUE(Update(
            recorder, [&] { return Rebooted(); },
            [&] {
                while (asked_at.size() < server_->Requests(failing)) asked_at.push_back(engine::Time::time());
            }));
        ASSERT_EQ(asked_at.size(), cases[i].requests);
        for (std::size_t r = 1; r < asked_at.size(); ++r) {
            // The window above ten seconds is 0.2 s, or 12 frames. It covers the time until the
            // failure is noticed, and it holds for the stalled case too, so the second of real
            // silence there must not show up as a second of game time.
            EXPECT_GE(asked_at[r] - asked_at[r - 1], 10.0);
            EXPECT_LT(asked_at[r] - asked_at[r - 1], 10.2);
        }
        EXPECT_TRUE(log.Contains(failing)) << "the transfer error is logged with the file";
        ASSERT_TRUE(FramesUntilRebooted());
        ExpectInstalled(remote, 3);
    }
    EXPECT_EQ(server_->Requests("b.bin"), 3u);  // once per case
}

// A file larger than the body limit can never be fetched: the update fails once, naming the file and the
// limit, instead of asking for it every ten seconds for ever; the other files are still staged.
TEST_F(HotUpdateTest, AFileOverTheBodyLimitFailsTheUpdateOnceInsteadOfBeingRetried) {
    BootGame();
    Install({{"big.bin", "old big"}, {"small.bin", "old small"}});
    Publish({{"big.bin", std::string(5000, 'B')}, {"small.bin", "new small"}}, 2);
    // Only big.bin, with 5000 bytes, is over this limit. The nine bytes of small.bin and the short
    // list stay below it, so the check itself succeeds and the failure belongs to one file.
    engine::WebLimits::max_body_bytes.Set(1000);
    Recorder recorder;
    ASSERT_TRUE(
        Update(recorder, [&] { return recorder.Last().find("download_error") != std::string::npos; }));
    // Half a minute of game time more: no retry, no second word.
    Frames(30 * 60);
    EXPECT_EQ(server_->Requests("big.bin"), 1u);
    const auto calls = recorder.Calls();
    // All calls are counted, not just the last one: a repeated error with the same text would
    // leave Last() unchanged.
    EXPECT_EQ(
        std::count_if(calls.begin(), calls.end(),
                      [](const std::string& c) { return c.find("download_error") != std::string::npos; }),
        1)
        << ::testing::PrintToString(calls);
    // The code is 200 because the server did answer with success; it is the size of the body that
    // ends the transfer.
    EXPECT_EQ(recorder.Last(),
              "false|download_error:big.bin: the response is larger than the limit of 1000 bytes code:200|0");
    EXPECT_EQ(ReadFile(data_ + "big.bin"), "old big") << "nothing is installed";
    EXPECT_EQ(ReadFile(data_ + "_temp/small.bin"), "new small") << "what could be fetched is staged";
    EXPECT_FALSE(Rebooted());
}

// The limit is watched from both ends: the server counts requests in progress, and the game
// manager counts its unfinished downloads at each frame. Both must reach exactly 51, since a lower
// number would mean that slots stay idle.
TEST_F(HotUpdateTest, AtMostFiftyOneDownloadsAreUnfinishedAtOnce) {
    BootGame();
    const auto [installed, remote] = ManyChangedFiles();
    Install(installed);
    Publish(remote, 2);
    // Each request waits until 51 are in progress at the server (or 3 s have passed, when the
    // player never sends that many), so a player that sent more would be seen sending them.
    std::mutex mu;
    std::condition_variable cv;
    int waiting = 0;
    bool released = false;
    server_->SetRequestHook([&](const std::string& path) {
        // The list is requested alone, before any file. Held back here it would wait out the full
        // three seconds and also be counted as one of the 51.
        if (path == "files.txt") return;
        std::unique_lock lock(mu);
        if (released) return;
        // The first 50 requests go on to the wait below; the 51st sets the flag, wakes them and
        // returns. Requests after that find the flag set and pass straight through, so the
        // remaining 69 files are not delayed.
        if (++waiting >= 51) {
            released = true;
            cv.notify_all();
            return;
        }
        // The predicate guards against spurious wake-ups and against a release that came before
        // the wait. After a timeout the request simply proceeds, so a client that sends fewer than
        // 51 fails the checks below instead of hanging the test.
        cv.wait_for(lock, 3s, [&] { return released; });
    });
    int most_unfinished = 0;
    Recorder recorder;
    ASSERT_TRUE(Update(
        recorder, [&] { return Rebooted(); },
        [&] {
            if (auto game = Game()) most_unfinished = std::max(most_unfinished, game->NotFinishedCount());
        }));
    EXPECT_EQ(server_->MaxInFlight(), 51u);
    EXPECT_EQ(most_unfinished, 51);
    ASSERT_TRUE(FramesUntilRebooted());
    ExpectInstalled(remote, 2);
    // A download that takes over a freed slot must not start a file a second time, so every file
    // is asked for exactly once.
    for (const auto& [path, bytes] : remote) EXPECT_EQ(server_->Requests(path), 1u) << path;
}

TEST_F(HotUpdateTest, AFinishedDownloadsSlotGoesToTheNextOneBeforeTheNextFrame) {
    BootGame();
    const auto [installed, remote] = ManyChangedFiles();
    Install(installed);
    Publish(remote, 2);
    Recorder recorder;
    ASSERT_TRUE(Update(recorder, [&] { return Game()->NotFinishedCount() == 51; }));
    // Entries stay in the map after their file is verified, so its size counts all downloads ever
    // started while NotFinishedCount counts the open ones. Both being 51 shows that none has ended
    // yet, which is the starting point the next step needs.
    ASSERT_EQ(Game()->downloading_files.size(), 51u);
    // Between two frames, as the frame loop waits for I/O: the downloads that end are staged and
    // the queued ones take their slots, with no frame run.
    engine::PendingIo::WaitForHolders(&engine::WebClient::PumpBetweenFrames);
    // More than 51 entries with no frame run in between means that at least one download ended and
    // a queued one was started in its place. The open ones may still not exceed the limit.
    EXPECT_GT(Game()->downloading_files.size(), 51u);
    EXPECT_LE(Game()->NotFinishedCount(), 51);
    ASSERT_TRUE(FramesUntilRebooted());
    ExpectInstalled(remote, 2);
}

// A digest failure is handled unlike a transfer error: the run ends at once, with a notification
// to views and a log line, and nothing is installed. A second run then shows that only the failed
// file has to be fetched again.
TEST_F(HotUpdateTest, ABodyThatFailsItsDigestEndsTheUpdateAndLeavesTheInstalledCopy) {
    BootGame();
    const Files installed = {{"a.bin", "old a"}, {"b.bin", "old b"}};
    Install(installed);
    const Files remote = {{"a.bin", "new a"}, {"b.bin", "new b"}};
    Publish(remote, 2);
    server_->SetFaults({ParsePatchFault("b.bin=corrupt")});
    // The listener registers for the notification in its Awake, so it has to exist before the
    // update starts or the message would find no one.
    const engine::Ref<TimeoutListener> listener =
        engine::SceneObject::Create("listener")->AddComponent<TimeoutListener>();
    LogCapture log;
    Recorder recorder;
    ASSERT_TRUE(Update(recorder, [&] { return Game()->m_update_failed; }));
    const std::size_t calls = recorder.Calls().size();
    Frames(120);
    EXPECT_EQ(recorder.Calls().size(), calls) << "the callback is not called again";
    EXPECT_FALSE(recorder.Last().starts_with("true|")) << recorder.Last();
    ASSERT_EQ(listener->heard.size(), 1u);
    EXPECT_EQ(listener->heard[0].message, "update failed:>b.bin");
    EXPECT_EQ(listener->heard[0].value, 0);
    EXPECT_TRUE(log.Contains("update failed:>b.bin"));
    // The log joins the path and "localmd5:" without a space. The digest is that of the installed
    // copy, "old b", not that of the corrupt body.
    EXPECT_TRUE(log.Contains(data_ + "b.binlocalmd5:" + engine::Md5Hex("old b")));
    // The verified a.bin is not installed either: while one file of the set fails, the installed
    // files and their version 1 list stay as they were.
    ExpectInstalled(installed);
    EXPECT_EQ(ReadFile(data_ + "_temp/a.bin"), "new a");  // staged, current next time
    EXPECT_FALSE(fs::exists(data_ + "_temp/b.bin"));      // the bad body is never staged
    EXPECT_FALSE(Rebooted());

    // Next time the staged file is not fetched again.
    server_->SetFaults({});
    Recorder again;
    ASSERT_TRUE(Update(again, [&] { return Rebooted(); }));
    // The counts include the first run: a.bin was fetched only then, and b.bin once in each run,
    // which also shows that the bad body was not retried within the first.
    EXPECT_EQ(server_->Requests("a.bin"), 1u);
    EXPECT_EQ(server_->Requests("b.bin"), 2u);
    ASSERT_TRUE(FramesUntilRebooted());
    ExpectInstalled(remote, 2);
}

TEST_F(HotUpdateTest, ListedPathsThatLeaveTheDataDirectoryAreRefusedAndTheRestIsInstalled) {
    BootGame();
    Install({{"ok.bin", "old"}});
    // The process id keeps the name at the root of the file system from meeting an existing file
    // or that of another test process running at the same time.
    const std::string abs = "/hollin-hot-update-test-" + std::to_string(::getpid()) + ".bin";
    // The entries climb out of the directory, are absolute, use backslashes or a drive letter,
    // contain a dot segment or a NUL, or name something the updater keeps for itself inside the
    // data directory. The NUL entry needs its explicit length of 8, as a plain C string would end
    // after "nul".
    const std::string bad[] = {"../escape.bin",
                               "../../escape.bin",
                               abs,
                               "a\\..\\..\\win.bin",
                               "C:/drive.bin",
                               "sub/../../up.bin",
                               "./dot.bin",
                               std::string("nul\0.bin", 8),
                               "_temp/ok.bin",
                               "unity_version",
                               "files.txt.tmp",
                               "_update/install"};
    // ListOf puts version 2 on the first line, so the lines appended after it carry only path,
    // digest and size. The size 4 is that of "evil", which makes each line well formed except for
    // its path.
    std::string list = ListOf({{"ok.bin", "new"}}, 2);
    for (const std::string& path : bad) list += path + "|" + engine::Md5Hex("evil") + "|4\n";
    WriteFile(patch_ / "ok.bin", "new");
    WriteFile(patch_ / "files.txt", list);
    LogCapture log;
    Recorder recorder;
    ASSERT_TRUE(Update(recorder, [&] { return Rebooted(); }));
    // Nothing is published under the refused paths, so a request for one would not create a file;
    // the request count is what shows that none was even tried.
    EXPECT_EQ(server_->TotalRequests(), 2u) << "only the list and ok.bin are asked for";
    for (const std::string& path : bad)
        EXPECT_TRUE(
            log.Contains("names a path outside the resources of the data directory, refused: " + path))
            << path;
    ASSERT_TRUE(FramesUntilRebooted());
    EXPECT_EQ(ReadFile(data_ + "ok.bin"), "new");
    // The served list is kept byte for byte, refused lines included. The check at the end of the
    // test relies on this: with those lines left out, the installed list would differ from the
    // remote one at every start.
    EXPECT_EQ(ReadFile(data_ + "files.txt"), list);
    // These are the places where the paths would land when resolved from the data directory:
    // "../escape.bin" and "sub/../../up.bin" one level up in the persistent folder,
    // "../../escape.bin" another level up in the test's root.
    for (const fs::path& outside : {persistent_ / "escape.bin", root_ / "escape.bin", fs::path(abs),
                                    persistent_ / "up.bin", fs::path(data_ + "unity_version.evil")})
        EXPECT_FALSE(fs::exists(outside)) << outside;
    EXPECT_NE(ReadFile(data_ + "unity_version"), "evil");
    // If "_temp/ok.bin" had been accepted, its staged copy would sit in a second _temp folder
    // below the first.
    EXPECT_FALSE(fs::exists(data_ + "_temp/_temp"));

    // The installed list with those lines compares equal to itself: nothing to do.
    Recorder again;
    Game()->CheckUpdate(again.Callback());
    Frames(3);
    EXPECT_EQ(again.Last(), "true|检查结束|1");
}

TEST_F(HotUpdateTest, AfterAChangedInstallTheGameRebootsIntoTheNewScriptsWhichFindNothingToDo) {
    const std::string url = server_->Url();
    // Both releases share this entry script and differ only in the version line put before it. It
    // sets the patch server itself, since the new scripts start after the reboot with no help from
    // the test, and it gathers the messages in a global for the test to read.
    const std::string entry = R"(
function Main()
  started = (started or 0) + 1
  Hollin.AppConst.PatchServer = ")" +
                              url + R"("
  local game = Hollin.LuaHelper.GetGameManager()
  game:CheckUpdate(function(done, message, progress)
    last = message
    messages = (messages or "") .. message .. ";"
  end)
end
)";
    PackGame({{"Hollin/Lua/Main.lua", "version = 1\n" + entry}, {"Data/a/one.bytes", "first"}});
    // The new release: other scripts, a changed file, a new one.
    const fs::path source = root_ / "v2";
    WriteFile(source / "Hollin/Lua/Main.lua", "version = 2\n" + entry);
    WriteFile(source / "Data/a/one.bytes", "second");
    WriteFile(source / "Data/b/two.bytes", std::string(5000, 'z'));
    PublishRelease(source, 2);

    Boot();
    ASSERT_TRUE(FramesUntil([&] { return Rebooted() && Started() > 0; }));
    // Taken only after the reboot, so that the globals read below are those of the new scripts and
    // not of the state that started the update.
    binding::ScriptState& lua = *Lua()->lua();
    EXPECT_EQ(lua.DoString("return version")[0].Number(), 2);
    ASSERT_TRUE(FramesUntil([&] { return lua.DoString("return last")[0].String() == "检查结束"; }));
    // The new scripts ran a check of their own, and it found nothing. The text holds no download
    // message because the globals of the first run did not survive the reboot.
    EXPECT_EQ(lua.DoString("return messages")[0].String(), "检查文件中...;检查结束;");
    EXPECT_EQ(ReadFile(data_ + "files.txt"), ReadFile(patch_ / "files.txt"));
    for (const std::string& path : {std::string("data/a.unity3d"), std::string("data/b.unity3d")})
        EXPECT_EQ(ReadFile(data_ + path), ReadFile(patch_ / path)) << path;
}

// No game is booted and nothing is sent: the manager only builds the address from the server, the
// path and the platform of the moment. Android, iOS and the Windows player get a folder of their
// own; the Windows editor and Linux use the base address.
TEST_F(HotUpdateTest, TheUpdateUrlEndsInThePlatformsFolder) {
    core::AppConst::PatchServer = "http://patch.example/";
    core::AppConst::PatchPath = "game/";
    engine::DontDestroyOnLoad(*engine::SceneObject::Create(core::Facade::kRootObjectName));
    core::AppFacade::Instance().AddManager<GameManager>(core::ManagerName::Game);
    const std::pair<engine::RuntimePlatform, const char*> cases[] = {
        {engine::RuntimePlatform::Android, "http://patch.example/game/android/"},
        {engine::RuntimePlatform::IPhonePlayer, "http://patch.example/game/ios/"},
        {engine::RuntimePlatform::WindowsPlayer, "http://patch.example/game/win/"},
        {engine::RuntimePlatform::WindowsEditor, "http://patch.example/game/"},
        {engine::RuntimePlatform::LinuxPlayer, "http://patch.example/game/"},
    };
    for (const auto& [platform, url] : cases) {
        engine::Application::SetPlatform(platform);
        EXPECT_EQ(Game()->GetUpdateUrl(), url);
    }
}

TEST_F(HotUpdateTest, TheDownloadedSizeCountsVerifiedFilesAndNeverGoesBack) {
    engine::DontDestroyOnLoad(*engine::SceneObject::Create(core::Facade::kRootObjectName));
    core::AppFacade::Instance().AddManager<GameManager>(core::ManagerName::Game);
    auto& files = Game()->downloading_files;
    // The second value of an entry is md5_ok and the third its size in bytes. Only the verified
    // entries count: 300 + 200 = 500, without the 500 of "b", which is the one unfinished
    // download.
    files["a"] = {{}, true, 300};
    files["b"] = {{}, false, 500};
    files["c"] = {{}, true, 200};
    EXPECT_EQ(Game()->NotFinishedCount(), 1);
    EXPECT_EQ(Game()->GetDownloadedSize(), 500);
    // A verified entry that is gone, or replaced by one not verified, does not take the size back.
    files.erase("a");
    // No verified entry is left, so a fresh sum would be 0; the manager keeps the highest value it
    // has reported. Once "b" and "c" are verified the sum is 500 + 200 = 700, above that mark, and
    // the size rises again.
    files["c"] = {{}, false, 0};
    EXPECT_EQ(Game()->GetDownloadedSize(), 500);
    EXPECT_EQ(Game()->NotFinishedCount(), 2);
    files["b"].md5_ok = true;
    files["c"] = {{}, true, 200};
    EXPECT_EQ(Game()->GetDownloadedSize(), 700);
    // A new run starts again from nothing.
    Game()->CheckUpdate({});
    EXPECT_EQ(Game()->downloading_files.size(), 0u);
    EXPECT_EQ(Game()->GetDownloadedSize(), 0);
}

TEST_F(HotUpdateTest, TheQuickComparisonLooksAtVersionDigestsAndPresence) {
    engine::DontDestroyOnLoad(*engine::SceneObject::Create(core::Facade::kRootObjectName));
    core::AppFacade::Instance().AddManager<GameManager>(core::ManagerName::Game);
    const std::string a = engine::Md5Hex("a"), b = engine::Md5Hex("b");
    // Only a.bin exists on disk. The cases that list c.bin as installed depend on its absence.
    WriteFile(data_ + "a.bin", "a");
    const auto lines = [](std::string text) {
        std::vector<std::string> out;
        for (auto l : engine::SplitResourceListLines(text)) out.emplace_back(l);
        return out;
    };
    // This has to come before the loop, which writes the first files.txt.
    EXPECT_FALSE(Game()->NoNeedUpdate(lines("a.bin|" + a + "|1|1\n"))) << "no installed list";
    // A lower remote version settles the matter whatever the digests. Otherwise the lines of the
    // installed list decide: one that is missing or different in the remote list, or whose file is
    // not on disk, calls for an update, while a further line in the remote list alone does not.
    const struct {
        const char* label;
        std::string installed, remote;
        bool same;
    } cases[] = {
        {"equal", "a.bin|" + a + "|1|3\n", "a.bin|" + a + "|1|3\n", true},
        {"equal, CR LF", "a.bin|" + a + "|1|3\r\n", "a.bin|" + a + "|1|3\r\n", true},
        {"older remote", "a.bin|" + a + "|1|3\n", "a.bin|" + b + "|1|2\n", true},
        {"other digest", "a.bin|" + a + "|1|3\n", "a.bin|" + b + "|1|3\n", false},
        {"remote shorter", "a.bin|" + a + "|1|3\nc.bin|" + b + "|1\n", "a.bin|" + a + "|1|3\n", false},
        {"remote longer", "a.bin|" + a + "|1|3\n", "a.bin|" + a + "|1|3\nc.bin|" + b + "|1\n", true},
        {"installed file missing", "a.bin|" + a + "|1|3\nc.bin|" + b + "|1\n",
         "a.bin|" + a + "|1|3\nc.bin|" + b + "|1\n", false},
        {"installed version not a number", "a.bin|" + a + "|1|x\n", "a.bin|" + b + "|1|2\n", false},
    };
    for (const auto& c : cases) {
        WriteFile(data_ + "files.txt", c.installed);
        EXPECT_EQ(Game()->NoNeedUpdate(lines(c.remote)), c.same) << c.label;
    }
    WriteFile(data_ + "files.txt", "a.bin|" + a + "|1|3\n");
    // An unreadable version is treated differently on each side: in the installed list it merely
    // calls for an update, in the remote list it raises an error.
    EXPECT_THROW(Game()->NoNeedUpdate(lines("a.bin|" + a + "|1|three\n")), engine::ResourceListError);
}

}  // namespace
}  // namespace hollin::update::testing

namespace hollin::update::testing {
namespace {

TEST_F(HotUpdateTest, AGameEndedAsItRebootsLeavesNoManagerAlive) {
    // The reboot's new resource manager is still waiting for its manifest when the process state goes.
    // Its load callback holds the manager; the manager held the callback until it was destroyed, so
    // each manager kept the other alive (the sanitizer build's leak check judges this test at exit).
    BootGame();
    Install({{"a.bin", "installed a"}}, 1);
    Publish({{"a.bin", "new a"}}, 2);
    Recorder recorder;
    // Waits for the reboot alone and not, as FramesUntilRebooted does, for the scripts to have run
    // again: by then the load this test needs to interrupt would be over.
    ASSERT_TRUE(Update(recorder, [&] { return Rebooted(); }));
    engine::Ref<assets::ResourceManager> resources =
        core::AppFacade::Instance().GetManager<assets::ResourceManager>(core::ManagerName::Resource);
    ASSERT_TRUE(resources);
    // Confirms that the manifest is still being loaded when the test ends. Had the load finished,
    // no callback would be outstanding and the test would check nothing.
    EXPECT_TRUE(resources->IsPending(core::AppConst::AssetDir));
}

}  // namespace
}  // namespace hollin::update::testing
