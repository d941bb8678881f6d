#pragma once
// Byte reversal and the fixed byte orders of the wire format.

#include <cstdint>
#include <cstring>

namespace hollin::net::byte_order {

constexpr std::uint16_t Reverse(std::uint16_t v) {
    return static_cast<std::uint16_t>((v >> 8) | (v << 8));
}

constexpr std::uint32_t Reverse(std::uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0x0000FF00u) | ((v << 8) & 0x00FF0000u) | (v << 24);
}

constexpr std::uint64_t Reverse(std::uint64_t v) {
    return (std::uint64_t{Reverse(static_cast<std::uint32_t>(v))} << 32) |
           Reverse(static_cast<std::uint32_t>(v >> 32));
}

/// Writes the low `width` bytes of v into out, most significant first.
inline void StoreBigEndian(std::uint64_t v, std::uint8_t* out, int width) {
    for (int i = width - 1; i >= 0; --i, v >>= 8) out[i] = static_cast<std::uint8_t>(v);
}

/// Writes the low `width` bytes of v into out, least significant first.
inline void StoreLittleEndian(std::uint64_t v, std::uint8_t* out, int width) {
    for (int i = 0; i < width; ++i, v >>= 8) out[i] = static_cast<std::uint8_t>(v);
}

inline std::uint64_t LoadBigEndian(const std::uint8_t* in, int width) {
    std::uint64_t v = 0;
    for (int i = 0; i < width; ++i) v = (v << 8) | in[i];
    return v;
}

inline std::uint64_t LoadLittleEndian(const std::uint8_t* in, int width) {
    std::uint64_t v = 0;
    for (int i = width - 1; i >= 0; --i) v = (v << 8) | in[i];
    return v;
}

}  // namespace hollin::net::byte_order
