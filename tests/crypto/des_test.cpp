// The DES block function, its round keys, and the codebook-with-padding form.

#include <gtest/gtest.h>

#include <random>

#include "crypto/crypt.h"
#include "test_support.h"

namespace hollin::crypto {
namespace {

using testing::ErrorLines;
using testing::Hex;

// Checks DES at two levels: single blocks through des_main_ks and des_crypt, and whole messages
// through DesEncode and DesDecode. This helper builds a key schedule and encrypts one block, and
// DecryptionKeys reorders such a schedule so that the same des_crypt call decrypts. The block
// tests compare with known answers, algebraic properties of DES and OpenSSL. The message tests
// then use the block helper to build expected or deliberately broken ciphertexts, and watch the
// error sink to tell refusals from successes.
std::vector<std::uint8_t> EncryptBlock(const std::vector<std::uint8_t>& key,
                                       const std::vector<std::uint8_t>& block) {
    DesKeySchedule sk;
    // The span has a fixed extent of 8 and checks nothing here, so the key must hold at least
    // eight bytes.
    Crypt::des_main_ks(sk, std::span<const std::uint8_t, 8>(key.data(), 8));
    std::vector<std::uint8_t> out(8);
    Crypt::des_crypt(sk, block, 0, out, 0);
    return out;
}

// DES decrypts with the same rounds taken in reverse order. A round owns two consecutive words, so
// the pairs are reversed but the words inside a pair keep their order: dk[0] and dk[1] come from
// sk[30] and sk[31], and dk[30] and dk[31] from sk[0] and sk[1].
DesKeySchedule DecryptionKeys(const std::vector<std::uint8_t>& key) {
    DesKeySchedule sk, dk;
    Crypt::des_main_ks(sk, std::span<const std::uint8_t, 8>(key.data(), 8));
    for (std::size_t i = 0; i < 32; i += 2) {
        dk[i] = sk[30 - i];
        dk[i + 1] = sk[31 - i];
    }
    return dk;
}

std::vector<std::uint8_t> Not(std::vector<std::uint8_t> v) {
    // The complement is computed as an int, so the cast brings it back to one byte.
    for (auto& b : v) b = static_cast<std::uint8_t>(~b);
    return v;
}

TEST(DesBlock, ReproducesPublishedKnownAnswers) {
    struct Vector {
        const char* key;
        const char* plain;
        const char* cipher;
    };
    const Vector vectors[] = {
        {"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
        {"0E329232EA6D0D73", "8787878787878787", "0000000000000000"},
        {"0123456789ABCDEF", "4E6F772069732074", "3FA40E8A984D4815"},  // "Now is t"
        {"0000000000000000", "0000000000000000", "8CA64DE9C1B123A7"},
        {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "7359B2163E4EDC58"},
        {"0101010101010101", "8000000000000000", "95F8A5E5DD31D900"},  // variable plaintext
        {"8001010101010101", "0000000000000000", "95A8D72813DAA94D"},  // variable key
    };
    for (const auto& v : vectors) {
        const auto key = Hex(v.key), plain = Hex(v.plain), cipher = Hex(v.cipher);
        EXPECT_EQ(EncryptBlock(key, plain), cipher) << v.key << " " << v.plain;
        std::vector<std::uint8_t> back(8);
        // Decrypting the listed ciphertext, not the computed one, keeps this check independent of
        // the encryption above.
        Crypt::des_crypt(DecryptionKeys(key), cipher, 0, back, 0);
        EXPECT_EQ(back, plain) << v.key << " " << v.cipher;
    }
}

TEST(DesBlock, IgnoresParityBitsAndKeepsTheComplementationProperty) {
    std::mt19937_64 rng(31);
    for (int i = 0; i < 200; ++i) {
        auto key = testing::RandomBytes(rng, 8);
        const auto block = testing::RandomBytes(rng, 8);
        const auto cipher = EncryptBlock(key, block);
        // Complementing both key and block complements the DES output. This runs before the loop
        // below changes the key.
        EXPECT_EQ(EncryptBlock(Not(key), Not(block)), Not(cipher));
        // The lowest bit of each key byte is the parity bit, which DES leaves out of the round
        // keys, so flipping all eight must not change the ciphertext.
        for (auto& b : key) b ^= 1;
        EXPECT_EQ(EncryptBlock(key, block), cipher);
    }
}

// With this key all sixteen round keys are equal, so reversing their order changes nothing and
// encrypting twice gives the block back.
TEST(DesBlock, WeakKeyEncryptionIsItsOwnInverse) {
    std::mt19937_64 rng(32);
    const auto weak = Hex("0101010101010101");
    for (int i = 0; i < 50; ++i) {
        const auto block = testing::RandomBytes(rng, 8);
        EXPECT_EQ(EncryptBlock(weak, EncryptBlock(weak, block)), block);
    }
}

TEST(DesBlock, MatchesOpenSslDesEcb) {
    testing::OpenSslDes openssl;
    if (!openssl.Available()) GTEST_SKIP() << "OpenSSL's legacy provider (DES) is not installed";
    std::mt19937_64 rng(33);
    for (int i = 0; i < 300; ++i) {
        const auto key = testing::RandomBytes(rng, 8);
        // Whole blocks only, from 8 to 64 bytes, because the OpenSSL helper runs without padding.
        const auto text = testing::RandomBytes(rng, 8 * (1 + rng() % 8));
        // DesEncode of whole blocks is the blocks under ECB followed by one block of padding.
        auto padded = text;
        padded.insert(padded.end(), {0x80, 0, 0, 0, 0, 0, 0, 0});
        ASSERT_EQ(Crypt::DesEncode(key, text), openssl.Crypt(key, padded, true));
        // Any eight bytes are a valid ciphertext at block level, so decryption can be compared on
        // random input without encrypting first.
        const auto cipher = testing::RandomBytes(rng, 8);
        std::vector<std::uint8_t> plain(8);
        Crypt::des_crypt(DecryptionKeys(key), cipher, 0, plain, 0);
        ASSERT_EQ(plain, openssl.Crypt(key, cipher, false));
    }
}

TEST(DesBlock, RoundKeysHoldTheSBoxGroupsInTheirBytes) {
    std::mt19937_64 rng(34);
    for (int i = 0; i < 20; ++i) {
        const auto key = testing::RandomBytes(rng, 8);
        DesKeySchedule sk;
        Crypt::des_main_ks(sk, std::span<const std::uint8_t, 8>(key.data(), 8));
        // A round uses 48 key bits, six for each of eight S-boxes. Spread over two words that is
        // one group per byte, which leaves the top two bits of every byte clear.
        for (std::uint32_t word : sk) EXPECT_EQ(word & 0xC0C0C0C0u, 0u);  // 6 bits per byte
    }
}

TEST(DesBlock, WorksAtOffsetsAndInPlaceAndRefusesBlocksOutsideTheArrays) {
    const auto key = Hex("133457799BBCDFF1");
    DesKeySchedule sk;
    Crypt::des_main_ks(sk, std::span<const std::uint8_t, 8>(key.data(), 8));
    // The eight-byte block sits between marker bytes, AAAA before and BB after. Input and output
    // are the same array, so this shows both that the block is read before it is overwritten and
    // that the neighbours stay untouched.
    auto buffer = Hex("AAAA0123456789ABCDEFBB");
    Crypt::des_crypt(sk, buffer, 2, buffer, 2);
    EXPECT_EQ(buffer, Hex("AAAA85E813540F0AB405BB"));

    std::vector<std::uint8_t> small(8), big(16);
    // A block at offset 1 needs nine bytes and the array has eight; the next line tests the same
    // limit on the output side.
    EXPECT_THROW(Crypt::des_crypt(sk, small, 1, big, 0), std::out_of_range);
    EXPECT_THROW(Crypt::des_crypt(sk, big, 0, small, 1), std::out_of_range);
    // SIZE_MAX + 8 wraps round to 7, so a bounds check that simply added the block size to the
    // offset would let this through.
    EXPECT_THROW(Crypt::des_crypt(sk, big, SIZE_MAX, big, 0), std::out_of_range);
    // Offset 8 of 16 bytes is the last one at which a block still fits.
    EXPECT_NO_THROW(Crypt::des_crypt(sk, big, 8, small, 0));
}

TEST(DesCodebook, OutputLengthAlwaysAddsPadding) {
    const auto key = Hex("0123456789ABCDEF");
    // The size is (n / 8 + 1) * 8: seven bytes leave room for the 0x80 marker and stay at 8, while
    // eight bytes need a further block and give 16.
    const std::pair<std::size_t, std::size_t> cases[] = {{0, 8}, {1, 8}, {7, 8}, {8, 16}, {9, 16}, {16, 24}};
    for (const auto& [n, expected] : cases) {
        EXPECT_EQ(Crypt::DesEncode(key, std::vector<std::uint8_t>(n, 'x')).size(), expected) << n;
    }
}

TEST(DesCodebook, EncryptsBlocksOnTheirOwnAndPadsTheLast) {
    const auto key = Hex("133457799BBCDFF1");
    const auto text = Hex("0123456789ABCDEF0123456789ABCDEF4142");
    const auto cipher = Crypt::DesEncode(key, text);
    ASSERT_EQ(cipher.size(), 24u);
    // The first two plaintext blocks are equal and so are their ciphertexts, which shows that no
    // block depends on the one before it.
    EXPECT_EQ(std::vector(cipher.begin(), cipher.begin() + 8), Hex("85E813540F0AB405"));
    EXPECT_EQ(std::vector(cipher.begin() + 8, cipher.begin() + 16), Hex("85E813540F0AB405"));
    EXPECT_EQ(std::vector(cipher.begin() + 16, cipher.end()), EncryptBlock(key, Hex("4142800000000000")));
    // Empty text still yields one block, made of padding alone.
    EXPECT_EQ(Crypt::DesEncode(key, {}), EncryptBlock(key, Hex("8000000000000000")));
}

TEST(DesCodebook, DecodeInvertsEncodeForEveryLength) {
    std::mt19937_64 rng(35);
    ErrorLines errors;
    // Lengths 0 to 40 cover every remainder modulo 8 several times, including whole blocks, where
    // the padding is a block of its own.
    for (std::size_t n = 0; n <= 40; ++n) {
        const auto key = testing::RandomBytes(rng, 8);
        const auto text = testing::RandomBytes(rng, n);
        const auto back = Crypt::DesDecode(key, Crypt::DesEncode(key, text));
        ASSERT_TRUE(back.has_value()) << n;
        EXPECT_EQ(*back, text) << n;
    }
    EXPECT_TRUE(errors.Lines().empty());
}

TEST(DesCodebook, UsesOnlyTheFirstEightKeyBytesAndRefusesShorterKeys) {
    const auto text = testing::Bytes("handshake");
    EXPECT_EQ(Crypt::DesEncode(Hex("0123456789ABCDEF9999"), text),
              Crypt::DesEncode(Hex("0123456789ABCDEF"), text));
    EXPECT_THROW(Crypt::DesEncode(Hex("0123456789ABCD"), text), std::invalid_argument);
    EXPECT_THROW(Crypt::DesDecode(Hex("0123456789ABCD"), Hex("0000000000000000")), std::invalid_argument);
    // The key is checked before the text: with a usable key, empty text would give an empty
    // optional and an error line, not an exception.
    EXPECT_THROW(Crypt::DesDecode({}, {}), std::invalid_argument);
}

TEST(DesCodebook, DecodeRefusesBadLengthsAndBadPadding) {
    const auto key = Hex("0E329232EA6D0D73");
    // A ciphertext whose last block decrypts to the given bytes.
    auto with_last_block = [&](const char* last_plain) {
        // Eight bytes of text encode to two blocks, and the second, pure padding, is replaced by
        // the encryption of the wanted bytes.
        auto cipher = Crypt::DesEncode(key, testing::Bytes("12345678"));
        const auto last = EncryptBlock(key, Hex(last_plain));
        std::copy(last.begin(), last.end(), cipher.begin() + 8);
        return cipher;
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> text;
        const char* line;
    };
    // Going back from the end over zeros must lead to 0x80. A block with no marker, another last
    // byte, or 81 where 80 belongs is refused, even if 80 stands earlier in the block.
    const Case refused[] = {
        {"empty", {}, "Invalid des crypt text length"},
        {"7 bytes", std::vector<std::uint8_t>(7, 1), "Invalid des crypt text length"},
        {"9 bytes", std::vector<std::uint8_t>(9, 1), "Invalid des crypt text length"},
        {"all zero", with_last_block("0000000000000000"), "Invalid des crypt text"},
        {"ends in 41", with_last_block("8000000000000041"), "Invalid des crypt text"},
        {"81 before zeros", with_last_block("4142438100000000"), "Invalid des crypt text"},
        {"ends in 01", with_last_block("0000000000000001"), "Invalid des crypt text"},
    };
    for (const auto& c : refused) {
        // A new collector for each case keeps the lines apart. Collectors must not overlap, since
        // the destructor installs the default sink and not the previous one.
        ErrorLines errors;
        EXPECT_FALSE(Crypt::DesDecode(key, c.text).has_value()) << c.what;
        EXPECT_EQ(errors.Lines(), std::vector<std::string>{c.line}) << c.what;
    }

    ErrorLines errors;
    auto plain = [&](const char* last) { return Crypt::DesDecode(key, with_last_block(last)); };
    EXPECT_EQ(plain("8000000000000000"), testing::Bytes("12345678"));
    // Zeros before the marker are data: eight text bytes and seven zeros remain, fifteen in all.
    EXPECT_EQ(plain("0000000000000080"), Hex("313233343536373800000000000000"));
    EXPECT_EQ(plain("FF80000000000000"), Hex("3132333435363738FF"));
    EXPECT_TRUE(errors.Lines().empty());
}

}  // namespace
}  // namespace hollin::crypto
