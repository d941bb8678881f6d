// The text encodings and the error sink.

#include <gtest/gtest.h>

#include "crypto/base64.h"
#include "crypto/crypt.h"
#include "test_support.h"

namespace hollin::crypto {
namespace {

using testing::Bytes;
using testing::ErrorLines;
using testing::Hex;

// Pins the exact output of the text encodings for ordinary and empty input, then the base64 error
// report and the default destination of error lines.
TEST(Encodings, HexEncodeEndsWithOneNewline) {
    EXPECT_EQ(Crypt::HexEncode(Hex("00AB")), "00AB\n");
    EXPECT_EQ(Crypt::HexEncode({}), "\n");
    EXPECT_EQ(Crypt::HexEncode(Hex("0A1BFF")), "0A1BFF\n");
}

TEST(Encodings, AsciiStringReplacesBytesAbove127) {
    EXPECT_EQ(Crypt::ByteToAsciiString(Hex("418042")), "A?B");
    // The length is given because the expected text contains a NUL; 7F is the highest byte kept as
    // it is.
    EXPECT_EQ(Crypt::ByteToAsciiString(Hex("7F00FF")), std::string("\x7F\0?", 3));
    EXPECT_EQ(Crypt::ByteToAsciiString({}), "");
}

TEST(Encodings, SecB64IsTheSystemCodecWithItsErrorLine) {
    const auto input = Bytes("login-token");
    EXPECT_EQ(Crypt::SecB64Encode(input), Base64::Inst().Encode(input));
    EXPECT_EQ(Crypt::SecB64Decode(Crypt::SecB64Encode(input)), input);
    ErrorLines errors;
    // The fifth character completes no group of four: the three bytes from AAAA are still
    // returned, along with an error line.
    EXPECT_EQ(Crypt::SecB64Decode(Bytes("AAAAA")), std::vector<std::uint8_t>(3, 0));
    EXPECT_EQ(errors.Lines(), std::vector<std::string>{"error buffer: AAAAA"});
}

TEST(ErrorSink, DefaultsToStandardError) {
    SetErrorSink(nullptr);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(Crypt::DhExchange({}).has_value());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Invalid uint64 key\n");
}

}  // namespace
}  // namespace hollin::crypto
