#pragma once
// The primitives of the game server's login handshake. Every result is bit-exact with the server.
//
// 64-bit values travel as 8-byte arrays, least significant byte first. Operations that refuse an input
// report the error line through the crypto error sink (crypto/error_sink.h) and return an empty optional;
// misuse that a caller can always avoid (a DES key shorter than 8 bytes, an out-of-range block offset)
// throws std::invalid_argument or std::out_of_range instead.
//
// Crypt holds no state: every operation is static, a pure function of its arguments (RandomKey apart),
// and safe on any thread. Objects may be constructed for scripts that expect an instance.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace hollin::crypto {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;
using DesKeySchedule = std::array<std::uint32_t, 32>;

class Crypt {
  public:
    /// The Diffie-Hellman modulus 2^64 - 59 and generator.
    static constexpr std::uint64_t P = 0xFFFFFFFFFFFFFFC5ull;
    static constexpr std::uint32_t G = 5;

    // ---- Key exchange and hashes -------------------------------------------------------------------

    /// 8 bytes from the operating system's secure random source, never with an XOR of 0.
    /// Throws std::runtime_error if the random source fails.
    static Bytes RandomKey();

    /// G^key mod P. Refuses a key that is not 8 bytes ("Invalid uint64 key") or is 0
    /// ("Invalid key, Can't be 0").
    static std::optional<Bytes> DhExchange(ByteView key);
    /// key1^key2 mod P. Both lengths are checked before both values, key1 first each time.
    static std::optional<Bytes> DhSecret(ByteView key1, ByteView key2);
    /// The 64-bit keyed hash of the two values; the keys are checked as in DhSecret.
    static std::optional<Bytes> Hmac64(ByteView key1, ByteView key2);
    /// djb2 (seed 5381) then the JS hash (seed 1315423911), each as 4 bytes least significant first.
    static Bytes HashKey(ByteView bytes);

    // ---- Encodings ----------------------------------------------------------------------------------

    /// Base64 in the system's symbol order (crypto/base64.h).
    static Bytes SecB64Encode(ByteView bytes);
    /// As Base64::Decode, including its error line and its refusal of bytes of 128 or more.
    static Bytes SecB64Decode(ByteView bytes);
    /// Each byte as one character; a byte of 128 or more becomes '?'.
    static std::string ByteToAsciiString(ByteView bytes);
    /// Two upper-case hexadecimal digits per byte, then one "\n" (an empty input gives just "\n").
    static std::string HexEncode(ByteView bytes);

    // ---- DES (electronic codebook, padding 0x80 then zeros, always added) ---------------------------

    /// Encrypts under the first 8 bytes of sec_key; the result has n + 8 - n % 8 bytes.
    /// Throws std::invalid_argument if sec_key has fewer than 8 bytes.
    static Bytes DesEncode(ByteView sec_key, ByteView text);
    /// Decrypts and strips the padding. Refuses a length that is 0 or not a multiple of 8
    /// ("Invalid des crypt text length") and a last block without valid padding ("Invalid des crypt
    /// text"). Throws std::invalid_argument if sec_key has fewer than 8 bytes.
    static std::optional<Bytes> DesDecode(ByteView sec_key, ByteView text);

    /// Encryption round keys: two words per round in round order; the first word holds the 6-bit groups
    /// for S-boxes 8, 6, 4, 2 at bits 0, 8, 16, 24, the second those for 7, 5, 3, 1 (combined with the
    /// right half rotated right by 4). Parity bits of the key are ignored.
    static void des_main_ks(std::span<std::uint32_t, 32> SK, std::span<const std::uint8_t, 8> key);
    /// Transforms the 8-byte block at input[input_offset] into output[output_offset] with the given round
    /// keys (encryption keys encrypt; keys in reversed round order decrypt). Input and output may be the
    /// same bytes. Throws std::out_of_range if either block does not lie within its array.
    static void des_crypt(std::span<const std::uint32_t, 32> SK, ByteView input, std::size_t input_offset,
                          std::span<std::uint8_t> output, std::size_t output_offset);

    // ---- Building blocks (host only) ----------------------------------------------------------------

    /// a * b mod P, for a <= P.
    static std::uint64_t mul_mod_p(std::uint64_t a, std::uint64_t b);
    /// a^b mod P for b >= 1; b == 1 returns a unchanged.
    static std::uint64_t pow_mod_p(std::uint64_t a, std::uint64_t b);
    /// pow_mod_p after reducing a base above P by P once (a base equal to P is kept).
    static std::uint64_t powmodp(std::uint64_t a, std::uint64_t b);
    /// One MD5 compression step over 16 words, without padding and without adding the initial values.
    static void digest_md5(std::span<const std::uint32_t, 16> w, std::span<std::uint32_t, 4> result);
    static std::uint64_t hmac(std::uint64_t x, std::uint64_t y);
    /// Sum of x[i] * 256^i; x must be exactly 8 bytes (checked by the callers above).
    static std::uint64_t bytes_to_long(std::span<const std::uint8_t, 8> x);
    static Bytes long_to_bytes(std::uint64_t v);
    /// Big-endian 32-bit word at val[i].
    static constexpr std::uint32_t GET_UINT32(const std::uint8_t* val, std::size_t i) {
        return (std::uint32_t{val[i]} << 24) | (std::uint32_t{val[i + 1]} << 16) |
               (std::uint32_t{val[i + 2]} << 8) | std::uint32_t{val[i + 3]};
    }
    static constexpr void PUT_UINT32(std::uint32_t n, std::uint8_t* b, std::size_t i) {
        b[i] = static_cast<std::uint8_t>(n >> 24);
        b[i + 1] = static_cast<std::uint8_t>(n >> 16);
        b[i + 2] = static_cast<std::uint8_t>(n >> 8);
        b[i + 3] = static_cast<std::uint8_t>(n);
    }
};

}  // namespace hollin::crypto
