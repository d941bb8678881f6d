/*
 * Checks byte swapping on integers and doubles, and the two conversions that depend on the host's
 * order. On a little-endian host GetBigEndian reverses the bytes and GetLittleEndian returns the
 * value unchanged, so the expected numbers hold there alone.
 */
#include "net/converter.h"

#include <gtest/gtest.h>

#include <bit>

namespace hollin::net {
namespace {

static_assert(std::endian::native == std::endian::little, "these expectations are for a little-endian host");

TEST(Converter, SwapsEveryWidth) {
    EXPECT_EQ(Converter::swapByteOrder(std::uint16_t{0x1234}), 0x3412);
    EXPECT_EQ(Converter::swapByteOrder(std::uint32_t{0x12345678}), 0x78563412u);
    EXPECT_EQ(Converter::swapByteOrder(std::int32_t{1}), 0x01000000);
    // -2 is FF FF FF FE, so its reversed bytes read as FE FF FF FF.
    EXPECT_EQ(Converter::swapByteOrder(std::int32_t{-2}), static_cast<std::int32_t>(0xFEFFFFFF));
    EXPECT_EQ(Converter::swapByteOrder(std::int64_t{0x0102030405060708}), 0x0807060504030201);
    // 1.0 is 3F F0 followed by six zero bytes. Its reversal is compared as bits, since as a double
    // it is just a tiny denormal number.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(Converter::swapByteOrder(1.0)), 0x000000000000F03Full);
    EXPECT_EQ(Converter::swapByteOrder(Converter::swapByteOrder(-3.75)), -3.75);
}

TEST(Converter, BigEndianSwapsAndLittleEndianKeepsOnThisHost) {
    EXPECT_EQ(Converter::GetBigEndian(std::int32_t{1}), 0x01000000);
    EXPECT_EQ(Converter::GetBigEndian(std::uint16_t{0x1234}), 0x3412);
    EXPECT_EQ(Converter::GetBigEndian(std::uint32_t{0x12345678}), 0x78563412u);
    EXPECT_EQ(Converter::GetBigEndian(std::int64_t{1}), std::int64_t{1} << 56);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(Converter::GetBigEndian(1.0)), 0x000000000000F03Full);
    EXPECT_EQ(Converter::GetLittleEndian(std::int32_t{1}), 1);
    EXPECT_EQ(Converter::GetLittleEndian(std::uint32_t{7}), 7u);
    EXPECT_EQ(Converter::GetLittleEndian(std::uint16_t{0x1234}), 0x1234);
    EXPECT_EQ(Converter::GetLittleEndian(2.5), 2.5);
}

}  // namespace
}  // namespace hollin::net
