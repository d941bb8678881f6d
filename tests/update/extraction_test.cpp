// Extraction of the packaged resources into the data directory: the callback's progress values, the
// ignore rule, the Android path with its cap on requests in flight, and bad resource lists.

#include <map>

#include "core/boot_services.h"
#include "engine/base/text_bytes.h"
#include "engine/bundles/list_signature.h"
#include "update/data_directory.h"
#include "update_fixture.h"

namespace hollin::update::testing {
namespace {

using engine::LogCapture;

// Drives extraction through the update manager's check, with small packaged sets written by hand.
// The check returns early and its work goes on over frames, so the tests run frames and then read
// the recorded callback calls and the data directory.
class ExtractionTest : public UpdateTest {
  protected:
    void SetUp() override {
        UpdateTest::SetUp();
        // The update manager alone: with no resource manager it does not start a check by itself.
        engine::DontDestroyOnLoad(*engine::SceneObject::Create(core::Facade::kRootObjectName));
        core::AppFacade::Instance().AddManager<GameManager>(core::ManagerName::Game);
        game_ = Game();
    }

    /// Writes packaged files and their list (version on the first line, a final LF).
    void Packaged(const std::vector<std::pair<std::string, std::string>>& files) {
        // Each entry is path, hash and size in bytes; the first also carries the list's version. A
        // first file "a.bin" holding "aaa" gives "a.bin|0123456789abcdef0123456789abcdef|3|1".
        std::string list;
        bool first = true;
        for (const auto& [path, text] : files) {
            WriteFile(packaged_ / path, text);
            list += path + "|0123456789abcdef0123456789abcdef|" + std::to_string(text.size()) +
                    (first ? "|1" : "") + "\n";
            first = false;
        }
        WriteFile(packaged_ / "files.txt", list);
    }

    /// Runs the check with the callback and waits until it reports completion or the routine ends.
    void Extract(CallbackLog& log) {
        game_->CheckExtractResource(log.Callback());
        // The result of the wait is not checked here, because a run may also end without
        // completing. Callers must assert on the log themselves.
        FramesUntil([&] { return !log.Calls().empty() && log.Calls().back().done; }, 5s);
        // Two more frames let a surplus report show up in the log before the caller counts the
        // calls.
        Frames(2);
    }

    engine::Ref<GameManager> game_;
};

TEST_F(ExtractionTest, ReportsEachFileThenCompletionThenACurrentSet) {
    Packaged({{"a.bin", "aaa"}, {"lua/lua.unity3d", "bb"}, {"prefabs/c.unity3d", "c"}});
    CallbackLog log;
    Extract(log);
    const auto calls = log.Calls();
    ASSERT_EQ(calls.size(), 4u);
    // The divisor is the number of lines, so the last file reports 3/4 and only the completion
    // call reports 1.
    const double expected[] = {0.25, 0.5, 0.75};  // three files and the final LF: four lines
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(calls[i].done);
        EXPECT_EQ(calls[i].message, "decompressing files...");
        EXPECT_DOUBLE_EQ(calls[i].progress, expected[i]);
    }
    EXPECT_TRUE(calls[3].done);
    EXPECT_EQ(calls[3].message, "解压完毕，正在检查更新...");
    EXPECT_EQ(calls[3].progress, 1);
    EXPECT_EQ(ReadFile(data_ + "lua/lua.unity3d"), "bb");
    EXPECT_EQ(ReadFile(data_ + "files.txt"), ReadFile(packaged_ / "files.txt"));
    EXPECT_EQ(ReadFile(data_ + "unity_version"), engine::Application::engineVersion());
    // The list is what marks a set as complete, so no half-written copy of it may stay behind
    // under the temporary name.
    EXPECT_FALSE(fs::exists(data_ + "files.txt.tmp"));

    // The set is current now: one report, nothing copied.
    WriteFile(data_ + "a.bin", "changed");
    log.Clear();
    // Called directly and read without running a frame: for a current set the answer comes within
    // the call.
    game_->CheckExtractResource(log.Callback());
    const auto again = log.Calls();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_TRUE(again[0].done);
    EXPECT_EQ(again[0].message, "正在检查更新...");
    EXPECT_EQ(again[0].progress, 1);
    // The file now has seven bytes where the list says three, and it is still left alone. A
    // current set is not compared with its list file by file.
    EXPECT_EQ(ReadFile(data_ + "a.bin"), "changed");
}

TEST_F(ExtractionTest, OptionalPacksAreExtractedOnlyOnceTheirFolderExists) {
    // The two optional files lie at different depths, so the prefix has to cover subfolders as
    // well.
    Packaged({{"base.bin", "b"}, {"optional/x.bin", "x"}, {"optional/deep/y.bin", "y"}});
    game_->SetPatchIgnorePaths({"optional/"});
    EXPECT_EQ(core::AppConst::PatchIgnorePaths, std::vector<std::string>{"optional/"});
    CallbackLog log;
    Extract(log);
    EXPECT_TRUE(fs::exists(data_ + "base.bin"));
    EXPECT_FALSE(fs::exists(data_ + "optional/x.bin"));
    EXPECT_FALSE(fs::exists(data_ + "optional/deep/y.bin"));

    // Making the folder opts in to the pack, and removing the list makes the set incomplete, so
    // the next check extracts again. The folder has to survive that check, since its presence is
    // what selects the pack.
    fs::create_directories(data_ + "optional");
    fs::remove(data_ + "files.txt");
    log.Clear();
    Extract(log);
    EXPECT_EQ(ReadFile(data_ + "optional/x.bin"), "x");
    EXPECT_EQ(ReadFile(data_ + "optional/deep/y.bin"), "y");
}

// A file is ignored when the first prefix it matches, in the order given, names a folder missing
// from the data directory. For "opt/deep/a.bin" that is "opt/", which exists, so the file is kept;
// the longer "opt/deep/" is missing and would have ignored it. "optional.bin" shares letters with
// "opt/" but not the slash.
TEST_F(ExtractionTest, TheFirstMatchingIgnorePrefixDecides) {
    fs::create_directories(data_ + "opt");
    game_->SetPatchIgnorePaths({"opt/", "opt/deep/", "pack/"});
    const std::pair<const char*, bool> cases[] = {
        {"opt/deep/a.bin", false},  // "opt/" matches first and exists
        {"pack/a.bin", true},       // its folder is missing
        {"other/a.bin", false},     // no prefix matches
        {"optional.bin", false},
    };
    for (const auto& [file, ignored] : cases) EXPECT_EQ(game_->IsIgnore(file), ignored) << file;
}

TEST_F(ExtractionTest, AndroidReadsThroughWebRequestsWithAtMostFiftyInFlight) {
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    // 130 files are more than twice the cap, so the limit must be reached and slots must be reused
    // before the set is complete.
    std::vector<std::pair<std::string, std::string>> files;
    for (int i = 0; i < 130; ++i)
        files.emplace_back("data/f" + std::to_string(i) + ".bin", std::to_string(i));
    Packaged(files);
    CallbackLog log;
    game_->CheckExtractResource(log.Callback());
    // The first sample is taken before any frame, as requests may already have been started within
    // the call.
    int most = game_->extract_count;
    FramesUntil([&] { return !log.Calls().empty() && log.Calls().back().done; }, 10s,
                [&] { most = std::max(most, game_->extract_count); });
    // An exact match shows both that the limit is reached and that no sample went over it.
    EXPECT_EQ(most, 50);
    // Every request must give its slot back. A slot that leaked would lower the number that can
    // run at once in later checks.
    EXPECT_EQ(game_->extract_count, 0);
    EXPECT_EQ(game_->extract_finished, 130);
    for (int i = 0; i < 130; ++i)
        EXPECT_EQ(ReadFile(data_ + "data/f" + std::to_string(i) + ".bin"), std::to_string(i));
    EXPECT_EQ(ReadFile(data_ + "files.txt"), ReadFile(packaged_ / "files.txt"));
    const auto calls = log.Calls();
    ASSERT_GE(calls.size(), 2u);
    // The last call is the completion and is left out. Before it, the highest possible value is
    // 130/131, about 0.992, and a value may repeat but not fall.
    for (std::size_t i = 0; i + 1 < calls.size(); ++i) {
        EXPECT_EQ(calls[i].message, "decompressing files...");
        EXPECT_LT(calls[i].progress, 1.0);  // extractions finished / 131 lines
        if (i > 0) {
            EXPECT_GE(calls[i].progress, calls[i - 1].progress);
        }
    }
    EXPECT_EQ(calls.back().message, "解压完毕，正在检查更新...");
}

TEST_F(ExtractionTest, BadListsStopOrRefuseWithoutWritingOutsideTheDataDirectory) {
    WriteFile(packaged_ / "ok.bin", "ok");
    WriteFile(root_ / "outside.bin", "secret");  // what "../" paths would reach
    // One good entry is followed by a climbing path, an absolute path and a path with a backslash.
    // The good one must still be extracted.
    WriteFile(packaged_ / "files.txt",
              "ok.bin|d41d8cd98f00b204e9800998ecf8427e|2|1\n"
              "../../outside.bin|d41d8cd98f00b204e9800998ecf8427e|6\n"
              "/etc/hostname|d41d8cd98f00b204e9800998ecf8427e|1\n"
              "a\\b.bin|d41d8cd98f00b204e9800998ecf8427e|1\n");
    {
        LogCapture logged;
        CallbackLog log;
        Extract(log);
        for (const char* path : {"../../outside.bin", "/etc/hostname", "a\\b.bin"})
            EXPECT_TRUE(logged.Contains(
                std::string("files.txt names a path outside the data directory, not extracted: ") + path))
                << path;
        EXPECT_EQ(ReadFile(data_ + "ok.bin"), "ok");
        // A refused path is logged and skipped, and the run still completes. The malformed size
        // further down is different: it ends the run.
        EXPECT_TRUE(log.Calls().back().done);
        EXPECT_FALSE(fs::exists(persistent_ / "outside.bin"));
        EXPECT_FALSE(fs::exists(root_ / "packaged/outside.bin"));
        // The climbing path must neither be written to nor otherwise disturb the file standing
        // outside.
        EXPECT_EQ(ReadFile(root_ / "outside.bin"), "secret");
    }

    // A size that is not a number ends the routine: no list, no completion.
    fs::remove(data_ + "files.txt");
    // The first line is valid and the second is not, so a good start to the list does not save the
    // rest.
    WriteFile(packaged_ / "files.txt", "ok.bin|d41d8cd98f00b204e9800998ecf8427e|2|1\nb.bin|md5|two\n");
    WriteFile(packaged_ / "b.bin", "bb");
    LogCapture logged;
    CallbackLog log;
    game_->CheckExtractResource(log.Callback());
    // No completion will arrive in this case, so the wait is for the log line instead of a
    // callback.
    EXPECT_TRUE(
        FramesUntil([&] { return logged.Contains("the size of b.bin is not a number: \"two\""); }, 5s));
    // The extra frames would reveal a list or a completion that came after the error.
    Frames(3);
    EXPECT_FALSE(fs::exists(data_ + "files.txt"));
    for (const auto& call : log.Calls()) EXPECT_FALSE(call.done);
}

/// Every file below `dir` with its bytes, but the marker that each check rewrites.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const std::string rel = fs::relative(entry.path(), dir).string();
        // Folders get an entry of their own, so an empty folder that is added or removed also
        // shows up as a difference.
        if (rel != "unity_version")
            files[rel] = entry.is_regular_file() ? ReadFile(entry.path()) : "<folder>";
    }
    return files;
}

TEST_F(ExtractionTest, AnUnusablePackagedListIsAnErrorThatLeavesTheDataDirectoryAsItWas) {
    const std::string md5 = "0123456789abcdef0123456789abcdef";
    // Each list is paired with the part of the error that names its fault. 99999999999999999999 is
    // all digits but above 18446744073709551615, the largest unsigned 64-bit value, so it is
    // reported as too large and not as malformed.
    const std::pair<std::string, std::string> lists[] = {
        {"", "files.txt lists no files"},
        {"\n\r\n", "files.txt lists no files"},
        {"a.bin|" + md5 + "|one|1\n", "files.txt line 1: the size of a.bin is not a number: \"one\""},
        {"a.bin|" + md5 + "|99999999999999999999|1\n", "the size of a.bin does not fit 64 bits"},
        {"a.bin|" + md5 + "|1|1\nb.bin|" + md5 + "\n", "files.txt line 2: no size for b.bin"},
        {"a.bin|" + md5 + "|1|first\n", "files.txt line 1: the version of the list is not a number"},
        {"a.bin|" + md5 + "|1|1\nfiles.txt|" + md5 + "|1\n", "files.txt line 2: the list names itself"},
    };
    // Both files exist in the packaged folder, so a refusal can only come from the list itself.
    WriteFile(packaged_ / "a.bin", "a");
    WriteFile(packaged_ / "b.bin", "b");
    // Two states of the data directory the check may meet: an earlier extraction that stopped half
    // way (no list: extracted without a callback, which used to delete the directory), and a whole
    // set from an older build (a list and a stale marker: extracted again with progress reports).
    for (const bool installed : {false, true}) {
        for (const auto& [list, reason] : lists) {
            SCOPED_TRACE((installed ? "installed set, list: " : "half-extracted set, list: ") + list);
            // Each case rebuilds the same starting state, so nothing left by one list can affect
            // the next.
            fs::remove_all(data_);
            WriteFile(data_ + "a.bin", "extracted before");
            WriteFile(data_ + "lua/lua.unity3d", "scripts");
            WriteFile(data_ + "unity_version", "an older engine");
            // The list is the only difference between the two states. Its size of 16 matches the
            // bytes of "extracted before".
            if (installed) WriteFile(data_ + "files.txt", "a.bin|" + md5 + "|16|1\n");
            WriteFile(packaged_ / "files.txt", list);
            // Taken after the state is set up and just before the check, so any later difference
            // comes from the check.
            const auto before = Snapshot(data_);

            LogCapture logged;
            CallbackLog log;
            // An empty function stands for no callback. In those runs the log stays empty, and the
            // snapshot and the error carry the test.
            game_->CheckExtractResource(installed ? log.Callback() : binding::FunctionRef{});
            const std::string error =
                "the packaged files.txt cannot be used, nothing is extracted and the data directory is left "
                "as it was: ";
            EXPECT_TRUE(FramesUntil([&] { return logged.Contains(error); }, 5s));
            Frames(3);
            bool named = false;
            // Prefix and reason must be in the same error line, with the prefix at its start.
            // Looking for them separately could accept two unrelated lines.
            for (const auto& line : logged.Lines())
                named = named || (line.level == engine::LogLevel::Error && line.text.find(error) == 0 &&
                                  line.text.find(reason) != std::string::npos);
            EXPECT_TRUE(named) << "no error naming: " << reason;
            EXPECT_EQ(Snapshot(data_), before);
            for (const auto& call : log.Calls()) EXPECT_FALSE(call.done);
        }
    }
}

TEST_F(ExtractionTest, HugeListedSizesOnlyPaceTheCopyingAndNeverOverflow) {
    // The sizes are the list's word, not the files': the largest one after another used to overflow
    // the count of bytes copied this frame.
    const std::string md5 = "0123456789abcdef0123456789abcdef";
    WriteFile(packaged_ / "a.bin", "a");
    WriteFile(packaged_ / "b.bin", "b");
    // Adding the two listed sizes gives 1 + 9223372036854775807, one more than a signed 64-bit
    // count can hold.
    WriteFile(packaged_ / "files.txt", "a.bin|" + md5 + "|1|1\nb.bin|" + md5 + "|9223372036854775807\n");
    CallbackLog log;
    Extract(log);
    ASSERT_FALSE(log.Calls().empty());
    EXPECT_TRUE(log.Calls().back().done);
    // The file holds one byte despite its huge listed size, and that byte is what arrives: the
    // listed size does not decide how much is copied.
    EXPECT_EQ(ReadFile(data_ + "b.bin"), "b");
}

// One signed set is packed once. Each case restores it, spoils one thing, boots from an empty data
// directory, and expects either a started script or a reported reason with nothing left behind.
TEST_F(ExtractionTest, AMissingOrBadSignatureStopsTheBootWithItsReason) {
    // A packed, signed set; the build trusts its key.
    const std::string hex = tools::MakeSigningKeys(root_ / "keys");
    const fs::path other_key = root_ / "other" / tools::kPrivateKeyFile;
    tools::MakeSigningKeys(root_ / "other");
    const fs::path source = root_ / "source";
    WriteFile(source / "Hollin/Lua/Main.lua", "function Main() started = (started or 0) + 1 end\n");
    WriteFile(source / "Textures/icons/a.png", "not really a picture");
    tools::PackOptions options;
    options.source = source;
    options.out = packaged_;
    options.sign_key = root_ / "keys" / tools::kPrivateKeyFile;
    tools::Pack(options);
    // The good list, signature and bundle are kept in memory, because the cases overwrite or
    // delete them on disk.
    const std::string list = ReadFile(packaged_ / "files.txt");
    const std::string signature = ReadFile(packaged_ / engine::kListSignatureFile);
    const std::string bundle = ReadFile(packaged_ / "textures/icons.unity3d");
    // This signature is valid for the list as it stands but made with the other key, so only the
    // choice of trusted key can reject it.
    const auto sign_with_other_key = [&] {
        const std::string changed = ReadFile(packaged_ / "files.txt");
        const engine::Signature s = engine::SignList(other_key, changed);
        WriteFile(packaged_ / engine::kListSignatureFile, std::string(s.begin(), s.end()));
    };

    // The tampering step runs after the good files are restored. The platform flag defaults to
    // false, so only the Android cases have to name it.
    struct Case {
        const char* label;
        std::function<void()> tamper;
        const char* error;  // empty: the set is extracted
        bool android = false;
    };
    // The changed list keeps its length, as one bit of its second-last byte is flipped. The
    // spoiled bundle also keeps its length and differs only at the end, so a check of sizes would
    // miss it; here the list and signature stay good and the bundle's own bytes must be checked.
    const std::vector<Case> cases = {
        {"signed", [] {}, ""},
        {"signed, Android", [] {}, "", true},
        {"one byte of the list changed",
         [&] {
             std::string changed = list;
             changed[changed.size() - 2] ^= 1;
             WriteFile(packaged_ / "files.txt", changed);
         },
         "the list's signature does not verify"},
        {"signed with another key", sign_with_other_key, "the list's signature does not verify"},
        {"no signature", [&] { fs::remove(packaged_ / engine::kListSignatureFile); }, "has no signature"},
        {"truncated signature",
         [&] { WriteFile(packaged_ / engine::kListSignatureFile, signature.substr(0, 63)); },
         "63 bytes, not 64"},
        {"a bundle that is not the one listed",
         [&] { WriteFile(packaged_ / "textures/icons.unity3d", bundle.substr(0, bundle.size() - 1) + "x"); },
         "does not match the signed files.txt"},
        {"a bundle that is not the one listed, Android",
         [&] { WriteFile(packaged_ / "textures/icons.unity3d", bundle.substr(0, bundle.size() - 1) + "x"); },
         "does not match the signed files.txt", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Restart();
        // Set again for each case, after the restart and before the boot, so that the check has
        // the key by the time it reads the list.
        engine::ListSigning::SetTrustedKeys(engine::ListSigning::ParseKeys(hex));
        engine::Application::SetPlatform(c.android ? engine::RuntimePlatform::Android
                                                   : engine::RuntimePlatform::LinuxPlayer);
        std::vector<std::string> failures;
        core::BootServices::Get().boot_failed = [&](const std::string& why) { failures.push_back(why); };
        // Restoring comes before tampering; otherwise a case would also carry the damage done by
        // the one before it.
        WriteFile(packaged_ / "files.txt", list);
        WriteFile(packaged_ / engine::kListSignatureFile, signature);
        WriteFile(packaged_ / "textures/icons.unity3d", bundle);
        c.tamper();
        // With no data directory, the boot has to extract and cannot pass by finding the set of an
        // earlier case.
        fs::remove_all(data_);

        LogCapture logged;
        Boot();
        if (*c.error == '\0') {
            EXPECT_TRUE(FramesUntil([&] { return Started() == 1; }, 10s));
            // The list must arrive byte for byte, since the signature covers its exact bytes.
            EXPECT_EQ(ReadFile(data_ + "files.txt"), list);
            EXPECT_EQ(ReadFile(data_ + "textures/icons.unity3d"), bundle);
            EXPECT_TRUE(failures.empty());
            continue;
        }
        // The failure must reach the boot's handler as well as the log, and the entry script must
        // not have run.
        EXPECT_TRUE(FramesUntil([&] { return !failures.empty(); }, 10s));
        EXPECT_TRUE(logged.Contains(c.error)) << "no error saying: " << c.error;
        EXPECT_FALSE(fs::exists(data_ + "files.txt")) << "an unverified set is never marked complete";
        EXPECT_EQ(Started(), 0);
        // Nothing of the refused set is left: neither the files copied before the one that failed its
        // check nor the folders made for them.
        std::vector<std::string> left;
        // The directory itself must still exist, as the iterator throws on a missing path. Only
        // the version marker is allowed to remain.
        for (const auto& e : fs::recursive_directory_iterator(data_))
            if (e.path().filename() != "unity_version")
                left.push_back(fs::relative(e.path(), data_).string());
        // Comparing with an empty vector, instead of testing for emptiness, prints the names of
        // leftover files when it fails.
        EXPECT_EQ(left, std::vector<std::string>{});
    }
}

TEST_F(ExtractionTest, AFailureToStartIsReported) {
    // The data directory cannot be made: a file stands where its parent should be.
    fs::remove_all(persistent_);
    // The data directory lies below this path, so creating it must fail on every platform and for
    // every user, without relying on permissions.
    WriteFile(persistent_, "not a folder");
    LogCapture logged;
    CallbackLog log;
    game_->CheckExtractResource(log.Callback());
    // Read without running a frame: a failure to start is reported within the call, and just once.
    const auto calls = log.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].done);
    EXPECT_EQ(calls[0].message, "解压失败");
    // The progress is 1 although the run failed, so a caller must go by the done flag and not by
    // the progress.
    EXPECT_EQ(calls[0].progress, 1);
    EXPECT_FALSE(logged.Lines().empty());
}

TEST(DataDirectoryTest, AtomicWritesReplaceWholeAndLeaveNoTemporaryFile) {
    // The process number in the name keeps test processes running at the same time out of each
    // other's folder.
    const fs::path dir = fs::temp_directory_path() / ("hollin-atomic-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    WriteFileAtomically(dir / "files.txt", std::string_view("old"));
    WriteFileAtomically(dir / "files.txt", std::string_view("new list"));
    EXPECT_EQ(ReadFile(dir / "files.txt"), "new list");
    EXPECT_FALSE(fs::exists(dir / "files.txt.tmp"));
    // The parent folder is not created on demand. Callers have to make it first or handle the
    // exception.
    EXPECT_THROW(WriteFileAtomically(dir / "missing/files.txt", std::string_view("x")), fs::filesystem_error);
    fs::remove_all(dir);
}

TEST(DataDirectoryTest, CopiesOverReplaceBytesAndPermissionsAndNeverEmptyTheSource) {
    const fs::path dir = fs::temp_directory_path() / ("hollin-copy-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path source = dir / "source.bytes", target = dir / "target.bytes";
    std::string bytes(300000, '\0');
    // The added i / 251 keeps the pattern from repeating every 256 bytes: byte 0 is 0 and byte 256
    // is 1. A block copied to the wrong place would therefore show.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
    WriteWholeFile(source, engine::TextBytes(bytes));
    fs::permissions(source, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // A new target, then an older, longer one with other permissions.
    CopyFileOver(source, target);
    EXPECT_EQ(ReadFile(target), bytes);
    // The old target is 100000 bytes longer than the source, so a copy that failed to shorten it
    // would leave a tail.
    WriteWholeFile(target, std::vector<std::uint8_t>(400000, 1));
    // The owner's execute bit is set and the group has no access, both unlike the source, so the
    // later comparison shows that permissions are copied too.
    fs::permissions(target, fs::perms::owner_all);
    CopyFileOver(source, target);
    EXPECT_EQ(ReadFile(target), bytes);
    EXPECT_EQ(fs::status(target).permissions(), fs::status(source).permissions());
    // Onto itself, or from what is no file: refused, and the source keeps its bytes.
    EXPECT_THROW(CopyFileOver(source, source), fs::filesystem_error);
    // Opening the target for writing would empty the source when both are the same file, so the
    // refusal must come before that.
    EXPECT_EQ(ReadFile(source), bytes);
    EXPECT_THROW(CopyFileOver(dir / "missing.bytes", target), fs::filesystem_error);
    // A folder is refused on either side, just as a missing source is.
    EXPECT_THROW(CopyFileOver(dir, target), fs::filesystem_error);
    EXPECT_THROW(CopyFileOver(source, dir), fs::filesystem_error);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace hollin::update::testing
