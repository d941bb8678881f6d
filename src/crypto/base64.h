#pragma once
// The system's Base64 codec, shared by the message buffers and the handshake encodings.
//
// The 64 symbols are a permutation of the standard Base64 symbols in an order shared with the game server.
// The order is one build setting, HOLLIN_BASE64_ALPHABET (a CMake cache variable, see
// src/crypto/CMakeLists.txt; the standard order by default), compiled into base64.cpp and nowhere else,
// so the whole system uses the one order. Padding is "=", and no line breaks are ever written.
//
// Threading: the one instance is built on first use (thread-safe) and is read-only afterwards; Encode and
// Decode may run on any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace hollin::crypto {

class Base64 {
  public:
    /// The shared instance; created on first use, lives for the process.
    static const Base64& Inst();

    /// ((n + 2) / 3) * 4 symbols; an empty input gives an empty output.
    std::vector<std::uint8_t> Encode(std::span<const std::uint8_t> input) const;

    /// Decodes groups of four symbols; a symbol (below 128) that is not one of the 64 decodes as 0.
    /// An input whose length is not a multiple of 4 reports "error buffer: <input>" to the crypto error
    /// sink and returns DecodedSize(input) zero bytes. Throws std::invalid_argument (and returns nothing)
    /// when a symbol that would be decoded has a value of 128 or more.
    std::vector<std::uint8_t> Decode(std::span<const std::uint8_t> input) const;

    /// Encode into the first EncodedSize(input.size()) bytes of out; throws std::length_error if out is
    /// shorter. For callers that own the destination (a stream, a fixed buffer).
    void EncodeInto(std::span<const std::uint8_t> input, std::span<std::uint8_t> out) const;
    /// Decode into the first DecodedSize(input) bytes of out, with Decode's error line and refusal (on a
    /// refusal, out may hold part of the result); throws std::length_error if out is shorter.
    void DecodeInto(std::span<const std::uint8_t> input, std::span<std::uint8_t> out) const;

    /// The 64 symbols in the configured order.
    std::span<const std::uint8_t, 64> Code() const { return code_; }
    /// reverse[code[i]] == i; every other entry is 0.
    std::span<const std::uint8_t, 128> Reverse() const { return reverse_; }

    static constexpr std::size_t EncodedSize(std::size_t n) { return ((n + 2) / 3) * 4; }
    /// (n / 4) * 3 less one for a "=" in the last place and one for a "=" in the second-to-last place
    /// (each only when n >= 4).
    static std::size_t DecodedSize(std::span<const std::uint8_t> input);

    Base64(const Base64&) = delete;
    Base64& operator=(const Base64&) = delete;

  private:
    Base64();

    std::array<std::uint8_t, 64> code_{};
    std::array<std::uint8_t, 128> reverse_{};
    // Encoding: two symbols for each 12-bit value.
    std::array<std::uint16_t, 4096> pair_{};
    // Decoding: the symbol's 6 bits already shifted into place for each of the four positions of a group;
    // kNotAscii marks a byte of 128 or more.
    std::array<std::array<std::uint32_t, 256>, 4> shifted_{};
};

}  // namespace hollin::crypto
