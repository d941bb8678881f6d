/*
 * Pins down ByteBuffer's byte format and its failure rules by comparing byte sequences written as
 * hex. Write tests fill an empty, growing buffer and compare ToBytes(); read tests start from
 * given bytes, so reading is checked against literal input as well as against the write side.
 * Reads and writes move one shared position, and the data carries no type marks, so values must be
 * read in the order they were written. Several refusals are followed by another read or a look at
 * the content, to show that nothing moved.
 */
#include "net/byte_buffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "crypto/error_sink.h"
#include "net/base64.h"
#include "test_bytes.h"

namespace hollin::net {
namespace {

using testing::Bytes;
using testing::Hex;

std::vector<std::uint8_t> Written(const std::function<void(ByteBuffer&)>& write) {
    ByteBuffer buffer;
    write(buffer);
    return buffer.ToBytes();
}

TEST(ByteBuffer, WritesEachTypeInItsByteOrder) {
    struct Case {
        const char* what;
        std::function<void(ByteBuffer&)> write;
        const char* bytes;
    };
    // Short, int, float and double go out high byte first, but long goes out low byte first: 1 is
    // 00 00 00 01 as an int and 01 00 00 00 00 00 00 00 as a long. Strings, bytes and buffers
    // carry a two-byte count of bytes, not characters, so two three-byte characters give 00 06.
    // For -2.5f, sign 1, exponent 128 and fraction 0.25 make C0 20 00 00.
    const Case cases[] = {
        {"short int long",
         [](ByteBuffer& b) {
             b.WriteShort(0x1234);
             b.WriteInt(1);
             b.WriteLong(1);
         },
         "12 34 00 00 00 01 01 00 00 00 00 00 00 00"},
        {"byte", [](ByteBuffer& b) { b.WriteByte(0xFE); }, "FE"},
        {"negative int", [](ByteBuffer& b) { b.WriteInt(-2); }, "FF FF FF FE"},
        {"long", [](ByteBuffer& b) { b.WriteLong(0x0102030405060708); }, "08 07 06 05 04 03 02 01"},
        {"negative long", [](ByteBuffer& b) { b.WriteLong(-2); }, "FE FF FF FF FF FF FF FF"},
        {"float", [](ByteBuffer& b) { b.WriteFloat(1.0f); }, "3F 80 00 00"},
        {"negative float", [](ByteBuffer& b) { b.WriteFloat(-2.5f); }, "C0 20 00 00"},
        {"double", [](ByteBuffer& b) { b.WriteDouble(1.0); }, "3F F0 00 00 00 00 00 00"},
        {"double 0.1", [](ByteBuffer& b) { b.WriteDouble(0.1); }, "3F B9 99 99 99 99 99 9A"},
        {"empty string", [](ByteBuffer& b) { b.WriteString(""); }, "00 00"},
        {"string", [](ByteBuffer& b) { b.WriteString("ab"); }, "00 02 61 62"},
        {"utf-8 string", [](ByteBuffer& b) { b.WriteString("\xE4\xB8\xAD\xE6\x96\x87"); },
         "00 06 E4 B8 AD E6 96 87"},
        {"bytes", [](ByteBuffer& b) { b.WriteBytes(Hex("00 FF")); }, "00 02 00 FF"},
        {"bytes no length", [](ByteBuffer& b) { b.WriteBytesNoLenth(Hex("00 FF")); }, "00 FF"},
        {"buffer", [](ByteBuffer& b) { b.WriteBuffer(std::string("a\0b", 3)); }, "00 03 61 00 62"},
    };
    for (const auto& c : cases) EXPECT_EQ(Written(c.write), Hex(c.bytes)) << c.what;
}

TEST(ByteBuffer, WritesBase64WithASixteenBitCountOrNone) {
    const auto encoded = Base64::Inst().Encode(Bytes("hello"));
    // Five bytes fill two groups of three, the second padded, so 2 * 4 = 8 symbols; the count 00
    // 08 below relies on it.
    ASSERT_EQ(encoded.size(), 8u);
    auto counted = Hex("00 08");
    counted.insert(counted.end(), encoded.begin(), encoded.end());
    EXPECT_EQ(Written([](ByteBuffer& b) { b.WriteBase64Buffer("hello"); }), counted);
    EXPECT_EQ(Written([](ByteBuffer& b) { b.WriteBase64NoLenth("hello"); }), encoded);
    EXPECT_EQ(Written([](ByteBuffer& b) { b.WriteBase64BytesNoLenth(Bytes("hello")); }), encoded);
}

// The values sit where a wrong sign would show: 200 and 65535 come back positive, so byte and
// short are read unsigned, while int and long stay signed.
TEST(ByteBuffer, ReadsBackWhatItWrote) {
    ByteBuffer out;
    out.WriteByte(200);
    out.WriteShort(65535);
    out.WriteInt(std::numeric_limits<std::int32_t>::min());
    out.WriteLong(std::numeric_limits<std::int64_t>::min() + 5);
    out.WriteFloat(-0.15625f);
    out.WriteDouble(std::numeric_limits<double>::denorm_min());
    out.WriteString("h\xC3\xA9llo");
    out.WriteBytes(Hex("01 02 03"));
    out.WriteBuffer("raw");

    ByteBuffer in(out.ToBytes());
    EXPECT_EQ(in.ReadByte(), 200);
    EXPECT_EQ(in.ReadShort(), 65535);
    EXPECT_EQ(in.ReadInt(), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(in.ReadLong(), std::numeric_limits<std::int64_t>::min() + 5);
    EXPECT_EQ(in.ReadFloat(), -0.15625f);
    EXPECT_EQ(in.ReadDouble(), std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(in.ReadString(), "h\xC3\xA9llo");
    EXPECT_EQ(in.ReadBytes(), Hex("01 02 03"));
    EXPECT_EQ(in.ReadBuffer(), "raw");
    EXPECT_THROW(in.ReadByte(), EndOfDataError);
}

TEST(ByteBuffer, FloatsKeepNanAndInfinityBits) {
    ByteBuffer out;
    out.WriteDouble(std::numeric_limits<double>::infinity());
    out.WriteFloat(std::numeric_limits<float>::quiet_NaN());
    // Infinity has its exponent bits set and a zero fraction; the quiet NaN also has the top
    // fraction bit, which gives 7F C0.
    EXPECT_EQ(out.ToBytes(), Hex("7F F0 00 00 00 00 00 00 7F C0 00 00"));
    ByteBuffer in(out.ToBytes());
    EXPECT_EQ(in.ReadDouble(), std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(in.ReadFloat()));
}

// The base64 reads take a four-byte count, while WriteBase64Buffer puts two bytes, so the input is
// assembled by hand. Two blocks in a row show that the first read stops exactly at its count of 8
// symbols.
TEST(ByteBuffer, ReadsBase64WithAThirtyTwoBitCount) {
    const auto encoded = Base64::Inst().Encode(Bytes("secret"));
    auto bytes = Hex("00 00 00 08");
    bytes.insert(bytes.end(), encoded.begin(), encoded.end());
    bytes.insert(bytes.end(), {0, 0, 0, 8});
    bytes.insert(bytes.end(), encoded.begin(), encoded.end());
    ByteBuffer in(bytes);
    EXPECT_EQ(in.ReadBase64Buffer(), "secret");
    EXPECT_EQ(in.ReadBase64Bytes(), Bytes("secret"));
}

TEST(ByteBuffer, ReadStringThenEndOfData) {
    ByteBuffer in(Hex("00 03 61 62 63"));
    EXPECT_EQ(in.ReadString(), "abc");
    EXPECT_THROW(in.ReadByte(), EndOfDataError);
}

TEST(ByteBuffer, ShortFixedWidthReadsRaiseAndConsumeNothing) {
    struct Case {
        const char* what;
        std::size_t width;
        std::function<void(ByteBuffer&)> read;
    };
    const Case cases[] = {
        {"ReadByte", 1, [](ByteBuffer& b) { b.ReadByte(); }},
        {"ReadShort", 2, [](ByteBuffer& b) { b.ReadShort(); }},
        {"ReadInt", 4, [](ByteBuffer& b) { b.ReadInt(); }},
        {"ReadLong", 8, [](ByteBuffer& b) { b.ReadLong(); }},
        {"ReadFloat", 4, [](ByteBuffer& b) { b.ReadFloat(); }},
        {"ReadDouble", 8, [](ByteBuffer& b) { b.ReadDouble(); }},
        {"ReadString count", 2, [](ByteBuffer& b) { b.ReadString(); }},
        {"ReadBytes count", 2, [](ByteBuffer& b) { b.ReadBytes(); }},
        {"ReadBuffer count", 2, [](ByteBuffer& b) { b.ReadBuffer(); }},
        {"ReadBase64Buffer count", 4, [](ByteBuffer& b) { b.ReadBase64Buffer(); }},
        {"ReadBase64Bytes count", 4, [](ByteBuffer& b) { b.ReadBase64Bytes(); }},
    };
    for (const auto& c : cases) {
        // One byte less than the value or its count field needs. For ReadByte that is an empty
        // buffer, and the loop below runs zero times.
        ByteBuffer in(std::vector<std::uint8_t>(c.width - 1, 0x7A));
        EXPECT_THROW(c.read(in), EndOfDataError) << c.what;
        // Nothing consumed: the bytes that are there can still be read one by one.
        for (std::size_t i = 0; i + 1 < c.width; ++i) EXPECT_EQ(in.ReadByte(), 0x7A) << c.what;
    }
}

// A complete count larger than the rest is cut to what is there instead of raising: count 5 with
// two bytes left gives two bytes.
TEST(ByteBuffer, OverlongCountsReturnWhatRemains) {
    EXPECT_EQ(ByteBuffer(Hex("00 05 41 42")).ReadBytes(), Hex("41 42"));
    EXPECT_EQ(ByteBuffer(Hex("00 05 41 42")).ReadBuffer(), "AB");
    EXPECT_EQ(ByteBuffer(Hex("FF FF 41 42 43")).ReadString(), "ABC");
    EXPECT_EQ(ByteBuffer(Hex("00 01")).ReadString(), "");

    const auto encoded = Base64::Inst().Encode(Bytes("abc"));
    auto bytes = Hex("7F FF FF FF");
    bytes.insert(bytes.end(), encoded.begin(), encoded.end());
    EXPECT_EQ(ByteBuffer(bytes).ReadBase64Buffer(), "abc");
}

TEST(ByteBuffer, NegativeBase64CountIsRefused) {
    // The count is -1 as a signed number; the four symbols after it are valid, so the count alone
    // causes the refusal.
    ByteBuffer in(Hex("FF FF FF FF 41 41 41 41"));
    EXPECT_THROW(in.ReadBase64Bytes(), ByteStreamError);
    EXPECT_EQ(in.ReadInt(), -1);  // the count was not consumed
}

TEST(ByteBuffer, Base64ReadOfNonAsciiSymbolsIsRefused) {
    // C1 is the letter A (41) with the high bit set, so a decoder that kept seven bits would
    // accept it. The count of 4 is right.
    ByteBuffer in(Hex("00 00 00 04 41 41 41 C1"));
    EXPECT_THROW(in.ReadBase64Buffer(), std::invalid_argument);
}

// Five symbols are not a multiple of four. The read does not raise: it returns three zero bytes,
// and the report to the error sink is what tells them from real zeros.
TEST(ByteBuffer, Base64ReadOfAMalformedLengthGivesZeros) {
    std::vector<std::string> lines;
    // The sink refers to the local vector, so it has to be removed before this test returns; a
    // later report would write to a destroyed vector.
    crypto::SetErrorSink([&](std::string_view line) { lines.emplace_back(line); });
    EXPECT_EQ(ByteBuffer(Hex("00 00 00 05 41 41 41 41 41")).ReadBase64Bytes(),
              std::vector<std::uint8_t>(3, 0));
    crypto::SetErrorSink(nullptr);
    EXPECT_EQ(lines, std::vector<std::string>{"error buffer: AAAAA"});
}

TEST(ByteBuffer, ToBytesCopiesTheWholeContentAndLeavesThePosition) {
    ByteBuffer b;
    b.WriteShort(1);
    EXPECT_EQ(b.ToBytes(), Hex("00 01"));
    b.WriteByte(2);
    EXPECT_EQ(b.ToBytes(), Hex("00 01 02"));
    EXPECT_EQ(b.ToBytes(), Hex("00 01 02"));

    ByteBuffer in(Hex("01 02 03"));
    EXPECT_EQ(in.ReadByte(), 1);
    EXPECT_EQ(in.ToBytes(), Hex("01 02 03"));
    EXPECT_EQ(in.ReadByte(), 2);
}

TEST(ByteBuffer, BufferOverGivenBytesOverwritesInPlaceAndCannotGrow) {
    ByteBuffer b(Hex("01 02 03 04 05"));
    EXPECT_EQ(b.ReadByte(), 1);
    // The read left the position at 1, so these two bytes replace 02 03 and two bytes of room
    // remain.
    b.WriteShort(0xAABB);
    EXPECT_EQ(b.ToBytes(), Hex("01 AA BB 04 05"));
    EXPECT_THROW(b.WriteInt(7), ByteStreamError);
    EXPECT_THROW(b.WriteBytes(Hex("09 09")), ByteStreamError);  // count fits, bytes would not
    EXPECT_EQ(b.ToBytes(), Hex("01 AA BB 04 05"));              // nothing of either was written
    EXPECT_THROW(b.WriteBytes(Hex("09")), ByteStreamError);     // 3 bytes, 2 left
    // An empty block is just its count, 00 00, which fills the last two bytes and leaves no room.
    b.WriteBytes({});
    EXPECT_EQ(b.ToBytes(), Hex("01 AA BB 00 00"));
    EXPECT_THROW(b.WriteByte(0), ByteStreamError);
}

TEST(ByteBuffer, RefusesTextsAndBlocksTooLongForTheirCount) {
    const std::string longest(65535, 'x'), too_long(65536, 'x');
    const std::vector<std::uint8_t> too_long_bytes(65536, 1);
    // 49152 / 3 * 4 = 65536, one more than a 16-bit count can hold.
    const std::string base64_too_long(49152, 'x');  // 65536 symbols

    ByteBuffer b;
    b.WriteString(longest);
    const std::size_t length = b.ToBytes().size();
    EXPECT_EQ(length, 65537u);
    EXPECT_THROW(b.WriteString(too_long), ByteStreamError);
    EXPECT_THROW(b.WriteBytes(too_long_bytes), ByteStreamError);
    EXPECT_THROW(b.WriteBuffer(too_long), ByteStreamError);
    EXPECT_THROW(b.WriteBase64Buffer(base64_too_long), ByteStreamError);
    EXPECT_EQ(b.ToBytes().size(), length);
    // 49149 / 3 * 4 = 65532, the largest multiple of four within 65535.
    b.WriteBase64Buffer(std::string(49149, 'x'));  // 65532 symbols
    b.WriteBase64NoLenth(base64_too_long);         // no count, no limit
    b.WriteBytesNoLenth(too_long_bytes);
    EXPECT_EQ(b.ToBytes().size(), length + 2 + 65532 + 65536 + 65536);
}

// Text is repaired before it is counted: the stray FF becomes the three bytes EF BF BD, so three
// bytes in give a count of 5.
TEST(ByteBuffer, IllFormedTextIsWrittenAndReadWithReplacementCharacters) {
    EXPECT_EQ(Written([](ByteBuffer& b) {
                  // The literal is split because a hex escape takes each hex digit that follows,
                  // and b is one.
                  b.WriteString(
                      "a\xFF"
                      "b");
              }),
              Hex("00 05 61 EF BF BD 62"));
    // C3 announces a two-byte character but 62 does not continue it, so C3 alone is replaced and b
    // stays.
    EXPECT_EQ(ByteBuffer(Hex("00 03 61 C3 62")).ReadString(),
              "a\xEF\xBF\xBD"
              "b");
    // Byte strings are not texts: they pass unchanged.
    EXPECT_EQ(Written([](ByteBuffer& b) { b.WriteBuffer("\xFF"); }), Hex("00 01 FF"));
    EXPECT_EQ(ByteBuffer(Hex("00 01 FF")).ReadBuffer(), "\xFF");
}

TEST(ByteBuffer, EveryOperationFailsAfterClose) {
    const std::function<void(ByteBuffer&)> operations[] = {
        [](ByteBuffer& b) { b.WriteByte(1); },
        [](ByteBuffer& b) { b.WriteShort(1); },
        [](ByteBuffer& b) { b.WriteInt(1); },
        [](ByteBuffer& b) { b.WriteLong(1); },
        [](ByteBuffer& b) { b.WriteFloat(1); },
        [](ByteBuffer& b) { b.WriteDouble(1); },
        [](ByteBuffer& b) { b.WriteString("a"); },
        [](ByteBuffer& b) { b.WriteBytes(Hex("01")); },
        [](ByteBuffer& b) { b.WriteBytesNoLenth(Hex("01")); },
        [](ByteBuffer& b) { b.WriteBuffer("a"); },
        [](ByteBuffer& b) { b.WriteBase64Buffer("a"); },
        [](ByteBuffer& b) { b.WriteBase64NoLenth("a"); },
        [](ByteBuffer& b) { b.WriteBase64BytesNoLenth(Hex("01")); },
        [](ByteBuffer& b) { b.ReadByte(); },
        [](ByteBuffer& b) { b.ReadShort(); },
        [](ByteBuffer& b) { b.ReadInt(); },
        [](ByteBuffer& b) { b.ReadLong(); },
        [](ByteBuffer& b) { b.ReadFloat(); },
        [](ByteBuffer& b) { b.ReadDouble(); },
        [](ByteBuffer& b) { b.ReadString(); },
        [](ByteBuffer& b) { b.ReadBytes(); },
        [](ByteBuffer& b) { b.ReadBuffer(); },
        [](ByteBuffer& b) { b.ReadBase64Buffer(); },
        [](ByteBuffer& b) { b.ReadBase64Bytes(); },
        [](ByteBuffer& b) { b.ToBytes(); },
        [](ByteBuffer& b) { b.Flush(); },
        [](ByteBuffer& b) { b.Close(); },
    };
    int index = 0;
    for (const auto& op : operations) {
        // Ten zero bytes are enough for each read and write in the list, and a zero count is
        // valid, so the throw comes from the closing, not from missing data.
        ByteBuffer b(Hex("00 00 00 00 00 00 00 00 00 00"));
        b.Close();
        EXPECT_TRUE(b.IsClosed());
        EXPECT_THROW(op(b), ByteStreamError) << "operation " << index++;
    }
}

TEST(ByteBuffer, AMovedBufferKeepsItsContentAndPosition) {
    ByteBuffer a;
    a.WriteShort(0x0102);
    // The position moves with the content, so the next byte lands after 01 02.
    ByteBuffer b = std::move(a);
    b.WriteByte(3);
    EXPECT_EQ(b.ToBytes(), Hex("01 02 03"));
    EXPECT_TRUE(a.IsClosed());  // NOLINT(bugprone-use-after-move): a moved-from buffer is closed
    EXPECT_THROW(a.WriteByte(1), ByteStreamError);
    ByteBuffer c(Hex("05 06"));
    EXPECT_EQ(c.ReadByte(), 5);
    b = std::move(c);
    EXPECT_EQ(b.ReadByte(), 6);
}

// Each byte gives two digits, with a leading zero kept: 0A, not A.
TEST(ByteBuffer, BytesToStringIsUpperCaseHexWithoutSeparators) {
    EXPECT_EQ(ByteBuffer::BytesToString(Hex("0A 1B")), "0A1B");
    EXPECT_EQ(ByteBuffer::BytesToString({}), "");
    EXPECT_EQ(ByteBuffer::BytesToString(Hex("FF 00 C3")), "FF00C3");
}

}  // namespace
}  // namespace hollin::net
