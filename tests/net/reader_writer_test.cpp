// The writer and reader on their own: their mixed byte orders are what the frame code relies on.

#include <gtest/gtest.h>

#include "net/memory_stream.h"
#include "net/my_reader.h"
#include "net/my_writer.h"
#include "test_bytes.h"

namespace hollin::net {
namespace {

using testing::Hex;

// The values have distinct bytes, so the expected dump shows each order. Only the 16-bit and
// 32-bit integers go out high byte first; the 64-bit integer, the float and the double go out low
// byte first.
TEST(MyWriter, BigEndianIntegersLittleEndianTheRest) {
    MemoryStream stream;
    MyWriter w(stream);
    w.WriteUInt16(0x0102);
    w.WriteInt32(0x03040506);
    w.WriteUInt32(0xF7F8F9FA);
    w.WriteInt64(0x1112131415161718);
    w.WriteSingle(1.0f);
    w.WriteDouble(1.0);
    w.WriteByte(0xAB);
    w.WriteBytes(Hex("CD EF"));
    const auto data = stream.Data();
    EXPECT_EQ(std::vector(data.begin(), data.end()),
              Hex("01 02  03 04 05 06  F7 F8 F9 FA  18 17 16 15 14 13 12 11  00 00 80 3F"
                  "  00 00 00 00 00 00 F0 3F  AB  CD EF"));
}

TEST(MyReader, ReadsTheWriterOrdersBack) {
    MemoryStream stream(
        Hex("01 02  FF FF FF FE  18 17 16 15 14 13 12 11  00 00 80 3F  00 00 00 00 00 00 F0 3F  AB CD"));
    MyReader r(stream);
    EXPECT_EQ(r.ReadUInt16(), 0x0102);
    // FF FF FF FE is -2 with the high byte first; read the other way round it would be -16777217.
    EXPECT_EQ(r.ReadInt32(), -2);
    EXPECT_EQ(r.ReadInt64(), 0x1112131415161718);
    EXPECT_EQ(r.ReadSingle(), 1.0f);
    EXPECT_EQ(r.ReadDouble(), 1.0);
    // Five bytes are asked for and two are left: ReadBytes returns the short rest, while ReadByte
    // throws at the end.
    EXPECT_EQ(r.ReadBytes(5), Hex("AB CD"));
    EXPECT_THROW(r.ReadByte(), EndOfDataError);
    EXPECT_TRUE(r.ReadBytes(3).empty());
}

TEST(MemoryStream, SeekAndSetLengthServeReassembly) {
    MemoryStream stream;
    stream.Write(Hex("00 00 00 02 AA"));
    stream.Seek(0);
    MyReader r(stream);
    EXPECT_EQ(r.ReadInt32(), 2);
    EXPECT_EQ(stream.Remaining(), 1u);
    stream.Seek(stream.Position() - 4);  // not enough body yet: step back over the length
    EXPECT_EQ(stream.Position(), 0u);
    // The stream holds five bytes, so position 6 lies beyond its end.
    EXPECT_THROW(stream.Seek(6), ByteStreamError);
    stream.SetLength(0);
    EXPECT_EQ(stream.Length(), 0u);
    EXPECT_EQ(stream.Position(), 0u);
    stream.SetLength(3);  // zero-extends: the old bytes do not come back
    const auto data = stream.Data();
    EXPECT_EQ(std::vector(data.begin(), data.end()), Hex("00 00 00"));
    // A stream built from given bytes refuses a change of length, even to a shorter one; a
    // default-built stream allows it.
    EXPECT_THROW(MemoryStream(Hex("01")).SetLength(0), ByteStreamError);
}

}  // namespace
}  // namespace hollin::net
