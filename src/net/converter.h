#pragma once
// Byte-order helpers: a value in a chosen byte order whatever the host's, or always reversed.

#include <bit>
#include <cstdint>

#include "net/byte_order.h"

namespace hollin::net {

class Converter {
  public:
    /// The value with its bytes reversed on a little-endian host; unchanged on a big-endian host.
    static constexpr std::int32_t GetBigEndian(std::int32_t v) { return OnLittleHost(v); }
    static constexpr std::uint16_t GetBigEndian(std::uint16_t v) { return OnLittleHost(v); }
    static constexpr std::uint32_t GetBigEndian(std::uint32_t v) { return OnLittleHost(v); }
    static constexpr std::int64_t GetBigEndian(std::int64_t v) { return OnLittleHost(v); }
    static constexpr double GetBigEndian(double v) { return OnLittleHost(v); }

    /// The value with its bytes reversed on a big-endian host; unchanged on a little-endian host.
    static constexpr std::int32_t GetLittleEndian(std::int32_t v) { return OnBigHost(v); }
    static constexpr std::uint32_t GetLittleEndian(std::uint32_t v) { return OnBigHost(v); }
    static constexpr std::uint16_t GetLittleEndian(std::uint16_t v) { return OnBigHost(v); }
    static constexpr double GetLittleEndian(double v) { return OnBigHost(v); }

    /// The value with its bytes reversed, always (a double: the 8 bytes of its IEEE 754 form).
    static constexpr std::int32_t swapByteOrder(std::int32_t v) { return Swap(v); }
    static constexpr std::int64_t swapByteOrder(std::int64_t v) { return Swap(v); }
    static constexpr std::uint16_t swapByteOrder(std::uint16_t v) { return Swap(v); }
    static constexpr std::uint32_t swapByteOrder(std::uint32_t v) { return Swap(v); }
    static constexpr double swapByteOrder(double v) { return Swap(v); }

  private:
    template <typename T>
    static constexpr T Swap(T v) {
        if constexpr (sizeof(T) == 2) {
            return std::bit_cast<T>(byte_order::Reverse(std::bit_cast<std::uint16_t>(v)));
        } else if constexpr (sizeof(T) == 4) {
            return std::bit_cast<T>(byte_order::Reverse(std::bit_cast<std::uint32_t>(v)));
        } else {
            static_assert(sizeof(T) == 8);
            return std::bit_cast<T>(byte_order::Reverse(std::bit_cast<std::uint64_t>(v)));
        }
    }
    template <typename T>
    static constexpr T OnLittleHost(T v) {
        return std::endian::native == std::endian::little ? Swap(v) : v;
    }
    template <typename T>
    static constexpr T OnBigHost(T v) {
        return std::endian::native == std::endian::big ? Swap(v) : v;
    }
};

}  // namespace hollin::net
