// Random keys, the 64-bit byte order, the modular arithmetic, the exchange and the key refusals.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>

#include "crypto/crypt.h"
#include "test_support.h"

namespace hollin::crypto {
namespace {

using testing::ErrorLines;
using testing::Hex;

// Tests the key exchange from its arithmetic upwards. Slow reference versions of multiplication
// and power, built only from additions and subtractions that stay in 64 bits, check mul_mod_p and
// powmodp at the edges and on random values. Fixed results then pin the byte order and the
// generator 5, random key pairs show that both sides agree, and a table of bad keys checks each
// refusal together with its error line.
constexpr std::uint64_t P = Crypt::P;

// The overflow-free double-and-add and the recursive square-and-multiply, step by step.
std::uint64_t ReferenceMul(std::uint64_t a, std::uint64_t b) {
    // Needs a to be at most P, or P - a wraps. Each set bit of b adds the current a, which doubles
    // on every pass.
    std::uint64_t m = 0;
    while (b != 0) {
        if (b & 1) {
            // m + a could overflow, so m is compared with P - a instead; m - t equals m + a - P.
            const std::uint64_t t = P - a;
            m = m >= t ? m - t : m + a;
        }
        const std::uint64_t t = P - a;
        a = a >= t ? a + a - P : a + a;
        b >>= 1;
    }
    return m;
}

std::uint64_t ReferencePow(std::uint64_t a, std::uint64_t b) {
    // The recursion ends only at exponent 1, so b must not be 0. For b = 5 it goes down through 2
    // to 1, then squares to a^2, squares to a^4 and multiplies once more for a^5.
    if (b == 1) return a;
    std::uint64_t t = ReferencePow(a, b >> 1);
    t = ReferenceMul(t, t);
    if (b & 1) t = ReferenceMul(t, a);
    return t;
}

std::uint64_t ReferencePowModP(std::uint64_t a, std::uint64_t b) {
    // One subtraction is enough because the largest 64-bit value is only 58 above P. A base equal
    // to P passes through unchanged.
    return ReferencePow(a > P ? a - P : a, b);
}

TEST(ModularArithmetic, MulMatchesDoubleAndAdd) {
    std::mt19937_64 rng(21);
    // 2^64 is 59 more than P, so 58, 59 and 60 lie around the amount by which a 64-bit overflow
    // differs from a reduction by P.
    const std::uint64_t edges[] = {0, 1, 2, 58, 59, 60, P - 2, P - 1, P, 1ull << 63, ~0ull};
    for (std::uint64_t a : edges) {
        if (a > P) continue;  // the multiplication takes a reduced first factor
        for (std::uint64_t b : edges)
            ASSERT_EQ(Crypt::mul_mod_p(a, b), ReferenceMul(a, b)) << a << " * " << b;
    }
    for (int i = 0; i < 20000; ++i) {
        // The modulus P + 1 lets a reach P itself; b may be any 64-bit value.
        const std::uint64_t a = rng() % (P + 1), b = rng();
        ASSERT_EQ(Crypt::mul_mod_p(a, b), ReferenceMul(a, b)) << a << " * " << b;
    }
}

TEST(ModularArithmetic, PowMatchesSquareAndMultiplyIncludingTheUnreducedCases) {
    const std::uint64_t bases[] = {1, 2, 5, 58, P - 1, P, P + 1, ~0ull};
    const std::uint64_t exponents[] = {1, 2, 3, 4, 5, 63, 64, P - 1, P, ~0ull};
    for (std::uint64_t a : bases) {
        for (std::uint64_t b : exponents) {
            ASSERT_EQ(Crypt::powmodp(a, b), ReferencePowModP(a, b)) << a << " ^ " << b;
        }
    }
    // Exponent 1 hands the base back as it is; a base equal to P is not reduced.
    EXPECT_EQ(Crypt::powmodp(P, 1), P);
    EXPECT_EQ(Crypt::powmodp(P, 2), 0u);
    EXPECT_EQ(Crypt::powmodp(P + 3, 1), 3u);
    EXPECT_EQ(Crypt::powmodp(P - 1, 2), 1u);  // (-1)^2

    std::mt19937_64 rng(22);
    for (int i = 0; i < 300; ++i) {
        // Setting the lowest bit keeps the exponent from being 0, which the reference recursion
        // could not finish.
        const std::uint64_t a = rng(), b = rng() | 1;
        ASSERT_EQ(Crypt::powmodp(a, b), ReferencePowModP(a, b)) << a << " ^ " << b;
    }
}

TEST(KeyExchange, ValuesTravelLeastSignificantByteFirst) {
    // The temporary vector lives until the end of the whole expression, so the span is still valid
    // during the call.
    EXPECT_EQ(Crypt::bytes_to_long(std::span<const std::uint8_t, 8>(Hex("0102030405060708"))),
              0x0807060504030201u);
    EXPECT_EQ(Crypt::long_to_bytes(0x0807060504030201u), Hex("0102030405060708"));
    // Private key 1 gives 5^1, so the public value is the generator itself.
    EXPECT_EQ(Crypt::DhExchange(Hex("0100000000000000")), Hex("0500000000000000"));
    EXPECT_EQ(Crypt::DhExchange(Hex("0300000000000000")), Hex("7D00000000000000"));  // 125
    // Values worked out independently with arbitrary-precision arithmetic.
    EXPECT_EQ(Crypt::DhExchange(Hex("1B00000000000000")), Hex("9D0710FA93C76567"));  // 5^27, below P
    EXPECT_EQ(Crypt::DhExchange(Hex("1C00000000000000")), Hex("872650E2E3E5FC04"));  // 5^28, reduced
    EXPECT_EQ(Crypt::DhExchange(Hex("FFFFFFFFFFFFFFFF")), Hex("4E2EA6BAF651B377"));
    // A base above P is reduced once: (2^64 - 1) - P = 58.
    EXPECT_EQ(Crypt::DhSecret(Hex("FFFFFFFFFFFFFFFF"), Hex("8967452301000000")), Hex("F49A8E4AEA391A01"));
    EXPECT_EQ(Crypt::DhSecret(Hex("0200000000000000"), Hex("0A00000000000000")),
              Hex("0004000000000000"));  // 1024
}

TEST(KeyExchange, BothSidesReachTheSameSecret) {
    for (int i = 0; i < 500; ++i) {
        const auto a = Crypt::RandomKey(), b = Crypt::RandomKey();
        const auto ea = Crypt::DhExchange(a), eb = Crypt::DhExchange(b);
        ASSERT_TRUE(ea && eb);
        // Each side raises the other's public value to its own private key, and both reach 5^(a*b)
        // modulo P.
        const auto s1 = Crypt::DhSecret(*ea, b), s2 = Crypt::DhSecret(*eb, a);
        ASSERT_TRUE(s1 && s2);
        ASSERT_EQ(*s1, *s2);
    }
}

TEST(KeyExchange, RandomKeysNeverXorToZeroAndDiffer) {
    std::set<std::vector<std::uint8_t>> seen;
    // Unfixed, about one key in 256 would XOR to zero: this many keys meet the fix dozens of times.
    for (int i = 0; i < 20000; ++i) {
        const auto key = Crypt::RandomKey();
        ASSERT_EQ(key.size(), 8u);
        // A key of eight zero bytes would also XOR to zero, so this check proves as well that no
        // key seen here is one the exchange refuses as 0.
        std::uint8_t x = 0;
        for (auto b : key) x ^= b;
        ASSERT_NE(x, 0);
        seen.insert(key);
    }
    // Allows at most nine repeats among 20000 keys, where random 64-bit values would practically
    // never repeat.
    EXPECT_GT(seen.size(), 19990u);
}

TEST(KeyExchange, RefusesKeysOfTheWrongLengthOrZero) {
    const auto good = Hex("0102030405060708");
    const auto zero = Hex("0000000000000000");
    const auto seven = Hex("01020304050607");
    const auto nine = Hex("010203040506070809");
    const std::string length = "Invalid uint64 key", value = "Invalid key, Can't be 0";

    struct Case {
        const char* what;
        // The call is stored, not run, so that it happens in the loop while a collector is
        // listening.
        std::function<std::optional<std::vector<std::uint8_t>>()> op;
        std::string line;
    };
    // Where a zero key meets one of the wrong length, the length line is expected, so both lengths
    // are checked before either value. Two zero keys still give a single line.
    const Case cases[] = {
        {"exchange 7", [&] { return Crypt::DhExchange(seven); }, length},
        {"exchange 9", [&] { return Crypt::DhExchange(nine); }, length},
        {"exchange empty", [&] { return Crypt::DhExchange({}); }, length},
        {"exchange 0", [&] { return Crypt::DhExchange(zero); }, value},
        {"secret 0, 7", [&] { return Crypt::DhSecret(zero, seven); }, length},
        {"secret 9, good", [&] { return Crypt::DhSecret(nine, good); }, length},
        {"secret good, 0", [&] { return Crypt::DhSecret(good, zero); }, value},
        {"secret 0, good", [&] { return Crypt::DhSecret(zero, good); }, value},
        {"hmac good, 9", [&] { return Crypt::Hmac64(good, nine); }, length},
        {"hmac 0, 9", [&] { return Crypt::Hmac64(zero, nine); }, length},
        {"hmac 0, 0", [&] { return Crypt::Hmac64(zero, zero); }, value},
        {"hmac good, 0", [&] { return Crypt::Hmac64(good, zero); }, value},
    };
    for (const auto& c : cases) {
        ErrorLines errors;
        EXPECT_FALSE(c.op().has_value()) << c.what;
        EXPECT_EQ(errors.Lines(), std::vector<std::string>{c.line}) << c.what;
    }
    // The same kind of key is accepted in both positions and leaves no line, so the refusals above
    // come from the bad argument.
    ErrorLines errors;
    EXPECT_TRUE(Crypt::DhSecret(good, good).has_value());
    EXPECT_TRUE(Crypt::Hmac64(good, good).has_value());
    EXPECT_TRUE(errors.Lines().empty());
}

}  // namespace
}  // namespace hollin::crypto
