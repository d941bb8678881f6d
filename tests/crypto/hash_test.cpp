// Hmac64, its MD5 step and HashKey.

#define OPENSSL_SUPPRESS_DEPRECATED  // MD5_Transform: the one way to see a single compression step
#include <gtest/gtest.h>
#include <openssl/md5.h>

#include <random>

#include "crypto/crypt.h"
#include "test_support.h"

namespace hollin::crypto {
namespace {

using testing::Bytes;
using testing::ErrorLines;
using testing::Hex;

// Checks HashKey against fixed values, and the MD5-based Hmac64 from the inside out. OpenSslStep
// supplies an independent result for one compression step; digest_md5 is compared with it
// directly, and hmac is then compared with the same step applied to a block built from its two
// arguments. Hmac64 must agree with hmac once values are converted to bytes.
TEST(HashKey, MatchesTheReferenceValues) {
    EXPECT_EQ(Crypt::HashKey(Bytes("abc")), Hex("8B5C880BA1179B1A"));
    // The first four bytes are the djb2 start value 5381, or 0x1505, stored least significant byte
    // first.
    EXPECT_EQ(Crypt::HashKey({}), Hex("05150000A7C6674E"));
    EXPECT_EQ(Crypt::HashKey(Hex("61")), Hex("06B602004D00F5AE"));
}

TEST(HashKey, TreatsBytesAsUnsigned) {
    // djb2 of one byte c is 5381 * 33 + c: a signed byte would subtract.
    const auto h = Crypt::HashKey(Hex("FF"));
    // The top byte is widened to unsigned first, because shifting a promoted int by 24 could reach
    // its sign bit.
    const std::uint32_t h1 = h[0] | h[1] << 8 | h[2] << 16 | std::uint32_t{h[3]} << 24;
    EXPECT_EQ(h1, 5381u * 33 + 255);
}

// One MD5 compression step from the standard initial values, minus those values: what digest_md5 is.
std::array<std::uint32_t, 4> OpenSslStep(const std::array<std::uint32_t, 16>& w) {
    unsigned char block[64];
    for (int i = 0; i < 16; ++i) {
        // MD5 reads its block as little-endian words, so each word is laid out lowest byte first.
        for (int b = 0; b < 4; ++b) block[4 * i + b] = static_cast<unsigned char>(w[i] >> (8 * b));
    }
    MD5_CTX ctx;
    MD5_Init(&ctx);
    const std::uint32_t a0 = ctx.A, b0 = ctx.B, c0 = ctx.C, d0 = ctx.D;
    MD5_Transform(&ctx, block);
    // MD5_Transform adds the starting state to its result; subtracting it, with unsigned
    // wrap-around, leaves the output of the rounds alone.
    return {ctx.A - a0, ctx.B - b0, ctx.C - c0, ctx.D - d0};
}

TEST(Hmac64, DigestIsOneMd5StepWithoutTheFinalAddition) {
    std::mt19937_64 rng(11);
    for (int trial = 0; trial < 200; ++trial) {
        std::array<std::uint32_t, 16> w;
        for (auto& x : w) x = static_cast<std::uint32_t>(rng());
        std::array<std::uint32_t, 4> out;
        Crypt::digest_md5(w, out);
        ASSERT_EQ(out, OpenSslStep(w));
    }
}

TEST(Hmac64, CombinesTheDigestOfBothValuesRepeatedFourTimes) {
    std::mt19937_64 rng(12);
    for (int trial = 0; trial < 100; ++trial) {
        const std::uint64_t x = rng(), y = rng();
        std::array<std::uint32_t, 16> w;
        for (int j = 0; j < 4; ++j) {
            // Each group of four words holds x then y, high half before low half.
            w[4 * j] = static_cast<std::uint32_t>(x >> 32);
            w[4 * j + 1] = static_cast<std::uint32_t>(x);
            w[4 * j + 2] = static_cast<std::uint32_t>(y >> 32);
            w[4 * j + 3] = static_cast<std::uint32_t>(y);
        }
        const auto r = OpenSslStep(w);
        // The four digest words fold into 64 bits: the first two XORed form the high half, the
        // last two the low half.
        const std::uint64_t expected = (std::uint64_t{r[0] ^ r[1]} << 32) | (r[2] ^ r[3]);
        ASSERT_EQ(Crypt::hmac(x, y), expected);
        ASSERT_EQ(Crypt::Hmac64(Crypt::long_to_bytes(x), Crypt::long_to_bytes(y)),
                  Crypt::long_to_bytes(expected));
    }
}

// The arguments fill different words of the block, so swapping them must change the result.
TEST(Hmac64, IsNotSymmetric) {
    const auto a = Hex("0102030405060708"), b = Hex("1112131415161718");
    EXPECT_NE(Crypt::Hmac64(a, b), Crypt::Hmac64(b, a));
}

}  // namespace
}  // namespace hollin::crypto
