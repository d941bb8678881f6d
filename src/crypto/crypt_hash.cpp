// The 64-bit keyed hash (one MD5 compression step) and the 8-byte text hash.

#include <bit>

#include "crypto/crypt.h"
#include "crypto/key_value.h"

namespace hollin::crypto {
namespace {

// MD5's additive constants T[1..64].
constexpr std::uint32_t k[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// MD5's per-step rotation amounts.
constexpr int r[64] = {
    7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,  //
    5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,  //
    4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,  //
    6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21,
};

}  // namespace

// Runs the 64 steps on local copies of the state and writes result only at the end. The unsigned
// sums wrap modulo 2^32, as MD5 requires.
void Crypt::digest_md5(std::span<const std::uint32_t, 16> w, std::span<std::uint32_t, 4> result) {
    std::uint32_t a = 0x67452301, b = 0xefcdab89, c = 0x98badcfe, d = 0x10325476;
    for (unsigned i = 0; i < 64; ++i) {
        std::uint32_t f;
        unsigned g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            // Each round of 16 steps visits all 16 words in a different order: this one starts at
            // word 1 (81 % 16), the next at word 5 (101 % 16) and the last at word 0 (336 % 16).
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        // The old d must be saved before the shift overwrites it, since it becomes the new a. f
        // was computed from the old values, and b changes only after c has taken its copy.
        const std::uint32_t temp = d;
        d = c;
        c = b;
        b = b + std::rotl(a + f + k[i] + w[g], r[i]);
        a = temp;
    }
    result[0] = a;
    result[1] = b;
    result[2] = c;
    result[3] = d;
}

std::uint64_t Crypt::hmac(std::uint64_t x, std::uint64_t y) {
    std::uint32_t w[16];
    for (int j = 0; j < 4; ++j) {
        // The 16-word block is the same four words repeated four times: x high, x low, y high, y
        // low. Swapping x and y therefore changes the block.
        w[4 * j] = static_cast<std::uint32_t>(x >> 32);
        w[4 * j + 1] = static_cast<std::uint32_t>(x);
        w[4 * j + 2] = static_cast<std::uint32_t>(y >> 32);
        w[4 * j + 3] = static_cast<std::uint32_t>(y);
    }
    std::uint32_t out[4];
    digest_md5(w, out);
    // Folds 128 bits to 64 by XOR; the widening cast must come before the shift, as shifting a
    // 32-bit value by 32 is undefined.
    return (static_cast<std::uint64_t>(out[0] ^ out[1]) << 32) | (out[2] ^ out[3]);
}

std::optional<Bytes> Crypt::Hmac64(ByteView key1, ByteView key2) {
    const auto keys = detail::KeyValues(key1, key2);
    // A refused key ends here with an empty result, before any hashing.
    if (!keys) return std::nullopt;
    return long_to_bytes(hmac(keys->first, keys->second));
}

Bytes Crypt::HashKey(ByteView bytes) {
    std::uint32_t h1 = 5381;
    std::uint32_t h2 = 1315423911;
    for (std::uint8_t c : bytes) {
        // Wraps modulo 2^32. The single byte 97 gives 5381 * 33 + 97 = 177670, or 0x2B606, stored
        // below as 06 B6 02 00.
        h1 = h1 * 33 + c;
        // The whole right side uses h2 as it was before this byte.
        h2 ^= (h2 >> 2) + (h2 << 5) + c;
    }
    Bytes out(8);
    for (std::size_t i = 0; i < 4; ++i) {
        out[i] = static_cast<std::uint8_t>(h1 >> (8 * i));
        out[4 + i] = static_cast<std::uint8_t>(h2 >> (8 * i));
    }
    return out;
}

}  // namespace hollin::crypto
