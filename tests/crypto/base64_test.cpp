/*
 * Checks a Base64 codec that uses the standard 64 symbols in a configured order. Expected texts
 * are written in standard Base64 and passed through Sym, which swaps each symbol for the
 * configured one of the same value, so the tests need not spell out that order. The later tests
 * fix how the decoder treats odd input: a wrong length is logged and yields zero bytes, unknown
 * symbols count as zero, and bytes of 128 or more throw.
 */
#include "crypto/base64.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <random>
#include <string>

#include "test_support.h"

namespace hollin::crypto {
namespace {

using testing::Bytes;
using testing::ErrorLines;

constexpr std::string_view kStandard = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Text written with the standard symbols, translated into the configured order; other bytes stay.
std::vector<std::uint8_t> Sym(std::string_view standard_text) {
    const auto code = Base64::Inst().Code();
    std::vector<std::uint8_t> out;
    for (char c : standard_text) {
        // The position in kStandard is the symbol's six-bit value: 'Q' is at 16 and becomes
        // code[16]. The padding '=' is not in the table and passes through unchanged.
        const auto at = kStandard.find(c);
        out.push_back(at == std::string_view::npos ? static_cast<std::uint8_t>(c) : code[at]);
    }
    return out;
}

const Base64& B() {
    return Base64::Inst();
}

TEST(Base64, CodeIsAPermutationOfTheStandardSymbolsAndReverseInvertsIt) {
    std::string code(B().Code().begin(), B().Code().end());
    std::string sorted_code = code, sorted_standard(kStandard);
    std::sort(sorted_code.begin(), sorted_code.end());
    std::sort(sorted_standard.begin(), sorted_standard.end());
    EXPECT_EQ(sorted_code, sorted_standard);
    int nonzero = 0;
    for (std::size_t c = 0; c < 128; ++c) nonzero += B().Reverse()[c] != 0;
    // A zero in the reverse table stands both for the symbol of value 0 and for bytes that are no
    // symbol, so this count cannot tell them apart. The loop below checks the mapping itself.
    EXPECT_EQ(nonzero, 63);  // every symbol but the one for 0
    for (std::size_t i = 0; i < 64; ++i) EXPECT_EQ(B().Reverse()[B().Code()[i]], i);
}

TEST(Base64, EncodesTheRfcVectors) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(B().Encode(Bytes(plain)), Sym(encoded)) << plain;
        EXPECT_EQ(B().Decode(Sym(encoded)), Bytes(plain)) << encoded;
    }
}

TEST(Base64, RoundTripsEveryLengthUpTo64AndMatchesOpenSsl) {
    // The fixed seed makes a failing input come up again on the next run.
    std::mt19937_64 rng(7);
    const auto code = B().Code();
    for (std::size_t n = 0; n <= 64; ++n) {
        for (int trial = 0; trial < 8; ++trial) {
            const auto input = testing::RandomBytes(rng, n);
            const auto encoded = B().Encode(input);
            // Each started group of three bytes becomes four symbols: for n = 4, (4 + 2) / 3 is 2,
            // which gives 8.
            ASSERT_EQ(encoded.size(), (n + 2) / 3 * 4);
            ASSERT_EQ(B().Decode(encoded), input) << "length " << n;

            // EVP_EncodeBlock writes a terminating zero after the text, so the buffer needs one
            // byte more than the encoded length. The resize below drops it again before the
            // comparison.
            std::string expected(encoded.size() + 1, '\0');
            EVP_EncodeBlock(reinterpret_cast<unsigned char*>(expected.data()), input.data(),
                            static_cast<int>(n));
            expected.resize(encoded.size());
            for (char& c : expected) {
                if (c != '=') c = static_cast<char>(code[kStandard.find(c)]);
            }
            ASSERT_EQ(std::string(encoded.begin(), encoded.end()), expected) << "length " << n;
        }
    }
}

TEST(Base64, PaddingFollowsTheRemainder) {
    // One leftover byte fills two symbols and needs two '=', two leftover bytes fill three and
    // need one, and a full group needs none.
    const std::pair<std::size_t, std::size_t> cases[] = {{0, 0}, {1, 2}, {2, 1}, {3, 0}};
    for (const auto& [n, pads] : cases) {
        const auto encoded = B().Encode(std::vector<std::uint8_t>(n, 0xFF));
        EXPECT_EQ(static_cast<std::size_t>(std::count(encoded.begin(), encoded.end(), '=')), pads) << n;
    }
}

TEST(Base64, LengthNotAMultipleOfFourLogsAndGivesZeroBytes) {
    struct Case {
        std::string_view input;
        std::size_t zeros;
    };
    // The expected size is three bytes per complete group of four, less one for each '=' at the
    // end. "QUJDR==" has seven symbols, so one complete group gives 3, and two padding symbols
    // leave 1.
    const Case cases[] = {{"QUJDR", 3}, {"QUJD=", 2}, {"QUJDR==", 1}, {"QUJ", 0}, {"Q", 0}, {"QUJDRA", 3}};
    for (const auto& c : cases) {
        // Created anew for each case, so the count of exactly one line covers this input alone.
        ErrorLines errors;
        const auto out = B().Decode(Sym(c.input));
        EXPECT_EQ(out, std::vector<std::uint8_t>(c.zeros, 0)) << c.input;
        ASSERT_EQ(errors.Lines().size(), 1u) << c.input;
        // The log line repeats the input as it was passed in, so the expected text needs the same
        // translation into the configured symbols.
        const auto translated = Sym(c.input);
        EXPECT_EQ(errors.Lines()[0], "error buffer: " + std::string(translated.begin(), translated.end()));
    }
}

TEST(Base64, ErrorLineShowsUnprintableBytesAsQuestionMarks) {
    ErrorLines errors;
    const std::vector<std::uint8_t> input = {'A', '\n', 0xC3, 'B', 'C'};
    // Five bytes hold one complete group of four, hence three bytes of output. The newline and
    // 0xC3 are replaced one for one, which keeps the logged text as long as the input.
    EXPECT_EQ(B().Decode(input).size(), 3u);
    ASSERT_EQ(errors.Lines().size(), 1u);
    EXPECT_EQ(errors.Lines()[0], "error buffer: A??BC");
}

TEST(Base64, EmptyInputDecodesToNothingWithoutError) {
    ErrorLines errors;
    EXPECT_TRUE(B().Decode({}).empty());
    EXPECT_TRUE(errors.Lines().empty());
}

TEST(Base64, UnknownSymbolsDecodeAsZeroAndPaddingIsCheckedPerPosition) {
    ErrorLines errors;
    // '!' belongs to no symbol and counts as value 0, so four of them make three zero bytes. The
    // length is valid, so no error is logged.
    EXPECT_EQ(B().Decode(Bytes("!!!!")), std::vector<std::uint8_t>(3, 0));
    // '=' only in the second-to-last place: one padding symbol, the last symbol is not decoded.
    EXPECT_EQ(B().Decode(Sym("QQ=B")), (std::vector<std::uint8_t>{'A', 0}));
    // 'Q' is 16, so "QQ" gives the bits 010000 010000: the first eight form 'A', and the remaining
    // four zeros join the zero from '=' as the second byte. Changing the last symbol from 'B' to
    // '/' makes no difference.
    EXPECT_EQ(B().Decode(Sym("QQ=/")), (std::vector<std::uint8_t>{'A', 0}));
    // The last two places count as padding and reduce three bytes to one. The first two '=' are
    // decoded like unknown symbols, with value 0.
    EXPECT_EQ(B().Decode(Bytes("====")), std::vector<std::uint8_t>(1, 0));
    EXPECT_EQ(B().Decode(Sym("QUJDQQ==")), Bytes("ABCA"));
    EXPECT_TRUE(errors.Lines().empty());
}

TEST(Base64, RefusesBytesOf128OrMoreWhereTheyWouldBeDecoded) {
    for (std::size_t pos = 0; pos < 6; ++pos) {  // the last two are padding
        auto input = Sym("QUJDRA==");
        // Gives each position its own value, 0x80 to 0x85, starting at the lowest byte that must
        // be refused.
        input[pos] = 0x80 + static_cast<std::uint8_t>(pos);
        EXPECT_THROW(B().Decode(input), std::invalid_argument) << "position " << pos;
    }
    auto full = Sym("QUJD");
    // The last place of a group without padding is decoded too, so the highest byte value must be
    // refused there as well.
    full[3] = 0xFF;
    EXPECT_THROW(B().Decode(full), std::invalid_argument);
    // With a length that is not a multiple of 4 nothing is decoded, so nothing is refused.
    ErrorLines errors;
    EXPECT_EQ(B().Decode(std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF}).size(), 3u);
}

}  // namespace
}  // namespace hollin::crypto
