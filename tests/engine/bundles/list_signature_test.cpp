// Signed resource lists: keys made, lists signed and checked, and every way a signature can be wrong.

#include "engine/bundles/list_signature.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine_fixture.h"

namespace hollin::engine {
namespace {

namespace fs = std::filesystem;

// Signs one short list with freshly made Ed25519 keys and asks ListSigning whether it would be
// accepted. The fixture makes two key files for each test, and a test chooses which of their
// public keys are trusted before it calls Check. Check answers with the reason for a refusal, and
// an empty optional means the list passes. This helper only views the string's bytes, so the
// string must outlive the span.
std::span<const std::uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

class ListSignatureTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        // The engine is reset before the keys are made, and TearDown undoes the two steps in
        // reverse order.
        EngineTest::SetUp();
        std::string tmpl = (fs::temp_directory_path() / "hollin-sign-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        studio_ = GenerateSigningKey(dir_ / "studio.key");
        other_ = GenerateSigningKey(dir_ / "other.key");
    }
    void TearDown() override {
        fs::remove_all(dir_);
        EngineTest::TearDown();
    }

    fs::path dir_;
    PublicKey studio_{}, other_{};
    // Ends in the version digit and a line break, which the test that alters the version relies
    // on.
    const std::string list_ = "lua/lua.unity3d|0123456789abcdef0123456789abcdef|10|7\n";
};

TEST_F(ListSignatureTest, AKeyFileIsItsOwnersOnlyAndNeverReplaced) {
    struct stat st {};
    ASSERT_EQ(::stat((dir_ / "studio.key").c_str(), &st), 0);
    // The mask drops the file type bits, leaving read and write for the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(PublicKeyOf(dir_ / "studio.key"), studio_);
    // The refusal must also leave the file whole, so the public key is read again afterwards.
    EXPECT_THROW(GenerateSigningKey(dir_ / "studio.key"), SigningError);
    EXPECT_EQ(PublicKeyOf(dir_ / "studio.key"), studio_);
    EXPECT_NE(studio_, other_);
}

TEST_F(ListSignatureTest, UnsignedListsPassOnlyWhenNoKeyIsTrusted) {
    ListSigning::SetTrustedKeys({});
    EXPECT_FALSE(ListSigning::Required());
    EXPECT_EQ(ListSigning::Check(Bytes(list_), std::nullopt), std::nullopt);
}

TEST_F(ListSignatureTest, OnlyTheExactListSignedByATrustedKeyPasses) {
    const Signature good = SignList(dir_ / "studio.key", Bytes(list_));
    const Signature foreign = SignList(dir_ / "other.key", Bytes(list_));
    std::string changed = list_;
    // The last byte is the line break, so the one before it is the 7.
    changed[changed.size() - 2] = '8';  // the version, one byte
    const std::span<const std::uint8_t> good_bytes(good);
    // In signature, an empty optional stands for a missing signature file, while an empty span is
    // a file of 0 bytes; the two give different reasons. In why, an empty optional means the list
    // passes.
    const struct {
        const char* label;
        std::string list;
        std::optional<std::span<const std::uint8_t>> signature;
        std::optional<std::string> why;
    } cases[] = {
        {"signed by the studio", list_, good_bytes, std::nullopt},
        {"one byte of the list changed", changed, good_bytes,
         "the list's signature does not verify under this build's public key"},
        {"signed by another key", list_, std::span<const std::uint8_t>(foreign),
         "the list's signature does not verify under this build's public key"},
        {"no signature", list_, std::nullopt, "the list has no signature (files.txt.sig is missing)"},
        {"a truncated signature", list_, good_bytes.first(63), "the list's signature is 63 bytes, not 64"},
        {"an empty signature", list_, good_bytes.first(0), "the list's signature is 0 bytes, not 64"},
    };
    // Only the studio's key is trusted, so the other key's signature, correct in itself, is
    // refused with the same reason as a changed list.
    ListSigning::SetTrustedKeys({studio_});
    for (const auto& c : cases) EXPECT_EQ(ListSigning::Check(Bytes(c.list), c.signature), c.why) << c.label;
}

TEST_F(ListSignatureTest, DuringARotationEitherTrustedKeyPasses) {
    ListSigning::SetTrustedKeys({studio_, other_});
    for (const char* key : {"studio.key", "other.key"}) {
        const Signature s = SignList(dir_ / key, Bytes(list_));
        EXPECT_EQ(ListSigning::Check(Bytes(list_), std::span<const std::uint8_t>(s)), std::nullopt) << key;
    }
}

TEST_F(ListSignatureTest, KeysAreReadAsHexadecimalDigits) {
    const std::string a = ListSigning::ToHex(studio_), b = ListSigning::ToHex(other_);
    EXPECT_EQ(ListSigning::ParseKeys(""), std::vector<PublicKey>{});
    EXPECT_EQ(ListSigning::ParseKeys(a), std::vector<PublicKey>{studio_});
    EXPECT_EQ(ListSigning::ParseKeys(" " + a + ",\n" + b + " "), (std::vector<PublicKey>{studio_, other_}));
    // One digit short, one too many, a character that is not hexadecimal in a key of the right
    // length, and a separator other than the comma.
    for (const std::string& bad : {a.substr(1), a + "0", "g" + a.substr(1), a + ";" + b})
        EXPECT_THROW(ListSigning::ParseKeys(bad), SigningError) << bad;
}

TEST_F(ListSignatureTest, AFileThatIsNotAnEd25519KeyIsRefused) {
    const fs::path junk = dir_ / "junk.key";
    FILE* f = std::fopen(junk.c_str(), "w");
    std::fputs("not a key\n", f);
    // Closing writes out the buffered text; SignList would otherwise find an empty file.
    std::fclose(f);
    EXPECT_THROW(SignList(junk, Bytes(list_)), SigningError);
    EXPECT_THROW(SignList(dir_ / "missing.key", Bytes(list_)), SigningError);
}

}  // namespace
}  // namespace hollin::engine
