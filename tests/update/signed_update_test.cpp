// Hot update with a build that trusts a signing key: a signed list is installed; a list that is not
// exactly what the key signed is refused before anything is fetched; an older signed list replayed
// by the server does not roll the installed set back.

#include "engine/bundles/list_signature.h"
#include "hot_update_fixture.h"

namespace hollin::update::testing {
namespace {

// Each test puts a patch on the test server, runs an update check against it and judges the
// outcome by the callback's message, the installed folder and the number of requests for patch
// files. The fixture makes two key pairs but has the engine trust only the first, so the second
// yields real signatures that must still be refused. The trusted key is in place before a test
// starts a check.
class SignedUpdateTest : public HotUpdateTest {
  protected:
    void SetUp() override {
        HotUpdateTest::SetUp();
        key_ = root_ / "keys" / tools::kPrivateKeyFile;
        other_key_ = root_ / "other-keys" / tools::kPrivateKeyFile;
        // The returned text holds the public half, parsed below into the trusted keys. The second
        // call's result is dropped, which is what keeps that pair untrusted.
        const std::string hex = tools::MakeSigningKeys(root_ / "keys");
        tools::MakeSigningKeys(root_ / "other-keys");
        BootGame();
        engine::ListSigning::SetTrustedKeys(engine::ListSigning::ParseKeys(hex));
    }

    static std::string SignatureOf(const fs::path& key, const std::string& bytes) {
        const engine::Signature s = engine::SignList(key, bytes);
        return std::string(s.begin(), s.end());
    }

    /// Publishes `files` with their list signed by `key`.
    void PublishSigned(const Files& files, std::int64_t version, const fs::path& key) {
        Publish(files, version);
        // Signs the bytes read back from the published list, so this has to follow Publish. Any
        // later edit of the list leaves the signature stale.
        WriteFile(patch_ / engine::kListSignatureFile, SignatureOf(key, ReadFile(patch_ / "files.txt")));
    }

    // Counts only the paths in `files`, so requests for the list and its signature do not add to
    // it.
    std::size_t FileRequests(const Files& files) const {
        std::size_t n = 0;
        for (const auto& [path, bytes] : files) n += server_->Requests(path);
        return n;
    }

    fs::path key_, other_key_;
};

TEST_F(SignedUpdateTest, ASignedListIsInstalled) {
    Install({{"a.bin", "installed a"}}, 1);
    const Files remote = {{"a.bin", "new a"}, {"b.bin", "new b"}};
    PublishSigned(remote, 2, key_);
    Recorder recorder;
    // Waits for the entry script to have run as well as for the reboot, so the installed set is
    // examined after the new start.
    ASSERT_TRUE(Update(recorder, [&] { return Rebooted() && Started() > 0; }));
    ExpectInstalled(remote, 2);
}

TEST_F(SignedUpdateTest, AListThatIsNotExactlyWhatTheKeySignedIsRefusedBeforeAnythingIsFetched) {
    const Files installed = {{"a.bin", "installed a"}};
    Install(installed, 1);
    const Files remote = {{"a.bin", "new a"}, {"b.bin", "new b"}};
    const std::string refused = "download_error:the patch server's files.txt is refused: ";
    const struct {
        const char* label;
        std::function<void()> serve;
        std::string message;  // the callback's message after "false|"
    } cases[] = {
        {"one byte of the list changed",
         [&] {
             PublishSigned(remote, 2, key_);
             std::string list = ReadFile(patch_ / "files.txt");
             // Flips the lowest bit of the second-last byte: the length stays the same and the
             // signature is not remade.
             list[list.size() - 2] ^= 1;
             WriteFile(patch_ / "files.txt", list);
         },
         refused + "the list's signature does not verify under this build's public key"},
        {"signed with another key", [&] { PublishSigned(remote, 2, other_key_); },
         refused + "the list's signature does not verify under this build's public key"},
        {"no signature",
         [&] {
             Publish(remote, 2);
             // The earlier cases wrote a signature into this same folder, and one left behind
             // would hide the 404 expected here.
             fs::remove(patch_ / engine::kListSignatureFile);
         },
         refused + "the list has no signature (files.txt.sig is missing) code:404"},
        {"a truncated signature",
         [&] {
             PublishSigned(remote, 2, key_);
             const std::string signature = ReadFile(patch_ / engine::kListSignatureFile);
             WriteFile(patch_ / engine::kListSignatureFile, signature.substr(0, 40));
         },
         refused + "the list's signature is 40 bytes, not 64 code:200"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        c.serve();
        const auto before = DataDirectory();
        Recorder recorder;
        Game()->CheckUpdate(recorder.Callback());
        // A fixed number of frames, not a wait for the first callback, so that a second callback
        // would be caught too.
        Frames(6);
        const auto calls = recorder.Calls();
        ASSERT_EQ(calls.size(), 1u) << ::testing::PrintToString(calls);
        // Only the start is compared, so the message may carry more text; the progress at its end
        // is checked separately.
        EXPECT_EQ(calls[0].rfind("false|" + c.message, 0), 0u) << calls[0];
        EXPECT_TRUE(calls[0].ends_with("|0")) << calls[0];
        EXPECT_EQ(DataDirectory(), before);
        EXPECT_EQ(FileRequests(remote), 0u);
        EXPECT_FALSE(Rebooted());
    }
}

TEST_F(SignedUpdateTest, AnOlderSignedListReplayedByTheServerEndsTheCheck) {
    const Files installed = {{"a.bin", "installed a"}, {"b.bin", "installed b"}};
    Install(installed, 5);
    const Files old_release = {{"a.bin", "old a"}, {"b.bin", "old b"}};
    // The trusted key signs this list, so its signature is good and only version 3 against the
    // installed 5 can hold it back.
    PublishSigned(old_release, 3, key_);
    const auto before = DataDirectory();
    Recorder recorder;
    ASSERT_TRUE(Update(recorder, [&] { return recorder.Last() == "true|检查结束|1"; }));
    EXPECT_EQ(DataDirectory(), before);
    // The contents differ from the installed ones, so a comparison of files alone would have
    // fetched both.
    EXPECT_EQ(FileRequests(old_release), 0u);
}

}  // namespace
}  // namespace hollin::update::testing
